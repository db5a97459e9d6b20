#include "converter/core/convert.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "common/sjis.h"
#include "converter/core/input_recognition.h"
#include "converter/core/office_line.h"
#include "converter/core/romanize.h"
#include "converter/core/texts.h"
#include "format/record_format.h"

namespace novark::converter {
namespace {

constexpr std::int64_t kProgressEvery = 8192;  // lines between progress calls

// "<prefix><number><suffix>" as Shift-JIS bytes, with the reason of a
// failure of the system after its first line.
std::string NumberedText(std::string_view prefix, std::int64_t number, std::string_view suffix = {},
                         const Status& reason = {}) {
  std::string utf8(prefix);
  utf8 += std::to_string(number);
  utf8 += suffix;
  return sjis::FromUtf8(WithReason(utf8, reason));
}

// Empty romaji fields that bring a finished tail up to three fields. A line
// with fewer than three commas gives an empty raw tail, and one with fewer
// than six a short one; every record line still gets fields 16 to 18.
void PadToThreeFields(RomajiTail& tail) {
  int fields = tail.length == 0 ? 0 : 1;
  for (std::size_t i = 0; i + 2 < tail.length; ++i) {
    if (tail.bytes[i] == '"' && tail.bytes[i + 1] == ',' && tail.bytes[i + 2] == '"') ++fields;
  }
  for (; fields < 3; ++fields) tail.Append(",\"\"");
}

// The run for either list: without `offices` KEN_ALL.CSV into the record
// file, with it JIGYOSYO.CSV into the business record file. Both share every
// check of the input and every step of writing, failing and closing.
ConversionOutcome Run(TextReader& InputFile, TextWriter& OutputFile, ConversionWindow& window,
                      OfficeTowns* offices) {
  // The output is opened fresh for every run, so its first-line flag starts
  // at 0 here, with the stream.
  int FirstLineFlag = 0;
  char RecordLine[format::kRecordLineCapacity];
  RomajiTail RomajiTail;
  char NumberText[format::kNumberTextCapacity];
  std::int64_t ConvertedCount = 0;
  std::size_t PrevLineLength = 0;
  std::int64_t lines_read = 0;
  std::int64_t towns_missing = 0;
  std::string office_line;  // a business record line, built per line

  ConversionOutcome outcome;
  auto fail = [&](ConversionResult result, std::int64_t line, std::string message,
                  Status status = {}) {
    // A fault of the text inside a ZIP archive may be damage of the archive.
    bool text_fault =
        result == ConversionResult::kLineTooLong || result == ConversionResult::kNulByte ||
        result == ConversionResult::kReadingTooLong || result == ConversionResult::kInputRefused;
    if (text_fault && InputFile.SourceDamaged()) {
      result = ConversionResult::kZipDamaged;
      message = NumberedText(texts::kZipDamagedPrefix, line, texts::kZipDamagedSuffix);
    }
    InputFile.Close();
    OutputFile.Discard();
    window.SetBusyCursor(false);
    window.ShowMessage(message);
    outcome.result = result;
    outcome.records = ConvertedCount;
    outcome.line = line;
    outcome.status = std::move(status);
    return outcome;
  };
  // A failed write is seen when the buffer goes out, perhaps lines later; the
  // writer knows how many line ends reached the file, and so which line failed.
  auto write_failed = [&]() {
    const Status& status = OutputFile.status();
    std::int64_t line = static_cast<std::int64_t>(OutputFile.complete_lines()) + 1;
    if (line > ConvertedCount) {  // every record line is in the file
      return fail(ConversionResult::kEndMarkError, ConvertedCount,
                  sjis::FromUtf8(WithReason(texts::kEndMarkWriteError, status)), status);
    }
    return fail(ConversionResult::kWriteError, line,
                NumberedText(texts::kWriteErrorPrefix, line, texts::kWriteErrorSuffix, status),
                status);
  };
  auto read_failed = [&](std::int64_t line) {
    const ReadStatus& status = InputFile.status();
    switch (status.code()) {
      case ReadStatus::Code::kZipDamaged:
        return fail(ConversionResult::kZipDamaged, line,
                    NumberedText(texts::kZipDamagedPrefix, line, texts::kZipDamagedSuffix));
      case ReadStatus::Code::kChanged:
        return fail(ConversionResult::kInputChanged, line, sjis::FromUtf8(texts::kInputChanged));
      case ReadStatus::Code::kBinary:
        return fail(ConversionResult::kInputRefused, line, sjis::FromUtf8(texts::kInputBinary));
      case ReadStatus::Code::kMixedEditions:
        return fail(ConversionResult::kInputRefused, line,
                    sjis::FromUtf8(texts::kInputMixedEditions));
      case ReadStatus::Code::kNotListShaped:
        return fail(ConversionResult::kInputRefused, line,
                    NumberedText(texts::kNotListShapedPrefix, line,
                                 offices != nullptr ? texts::kNotOfficeShapedSuffix
                                                    : texts::kNotListShapedSuffix));
      case ReadStatus::Code::kOk:
      case ReadStatus::Code::kIoError:
        break;
    }
    return fail(ConversionResult::kReadError, line,
                NumberedText(texts::kReadErrorPrefix, line, texts::kReadErrorSuffix, status.io()),
                status.io());
  };

  window.SetBusyCursor(true);
  for (;;) {
    std::size_t length = InputFile.ReadLine(RecordLine, format::kInputReadLimit + 1);
    if (length == 0) break;
    ++lines_read;

    // A line longer than the read limit would come back as two pieces and
    // become two records; a NUL byte would cut the line short. Both stop the run.
    if (length == format::kInputReadLimit && RecordLine[length - 1] != '\n') {
      return fail(ConversionResult::kLineTooLong, lines_read,
                  NumberedText(texts::kLineTooLongPrefix, lines_read, texts::kLineTooLongSuffix));
    }
    if (std::memchr(RecordLine, '\0', length) != nullptr) {
      return fail(ConversionResult::kNulByte, lines_read,
                  NumberedText(texts::kNulBytePrefix, lines_read, texts::kNulByteSuffix));
    }
    std::string_view record;
    if (offices != nullptr) {
      OfficeFields fields;
      if (!ReadOfficeFields(std::string_view(RecordLine, length), &fields)) {
        return fail(
            ConversionResult::kInputRefused, lines_read,
            NumberedText(texts::kNotListShapedPrefix, lines_read, texts::kNotOfficeShapedSuffix));
      }
      const OfficeRomaji romaji = offices->Romanize(fields);
      if (romaji.address.empty()) ++towns_missing;
      office_line = MakeOfficeLine(fields, romaji);
      record = office_line;
    } else {
      if (IsBusinessOfficeLine(std::string_view(RecordLine, length))) {
        return fail(ConversionResult::kInputRefused, lines_read,
                    sjis::FromUtf8(texts::kInputBusinessOffice));
      }

      RomajiTail.Clear();
      RomanizeKana(RecordLine, RomajiTail);
      if (RomajiTail.length > 0) {
        RomajiTail.bytes[0] = ' ';  // the quote of the leading ","
        TrimLeadingBlanks(RomajiTail);
        RomajiTail.Append("\"");
      }
      PadToThreeFields(RomajiTail);
      if (RomajiTail.overflowed) {  // readings far longer than any real line holds
        return fail(
            ConversionResult::kReadingTooLong, lines_read,
            NumberedText(texts::kReadingTooLongPrefix, lines_read, texts::kReadingTooLongSuffix));
      }

      // Only a real LF is the line end: a last line without one keeps its byte.
      if (RecordLine[length - 1] == '\n') --length;
      std::memcpy(RecordLine + length, RomajiTail.bytes, RomajiTail.length);
      length += RomajiTail.length;
      RecordLine[length++] = ',';
      if (FirstLineFlag == 0) {
        RecordLine[length++] = '0';
        FirstLineFlag = 1;
      } else {
        auto [end, ec] =
            std::to_chars(NumberText, NumberText + sizeof(NumberText) - 1, PrevLineLength);
        (void)ec;  // a record line is under 2048 bytes: four digits at most
        std::size_t digits = static_cast<std::size_t>(end - NumberText);
        std::memcpy(RecordLine + length, NumberText, digits);
        length += digits;
      }
      PrevLineLength = length;
      record = std::string_view(RecordLine, length);
    }
    ++ConvertedCount;

    if (!OutputFile.Write(record) || !OutputFile.WriteByte('\n')) return write_failed();
    if (ConvertedCount % kProgressEvery == 0) {
      window.ShowProgress(ConvertedCount, InputFile.bytes_consumed());
      if (window.StopRequested()) {  // the window is closing: nothing to say
        InputFile.Close();
        OutputFile.Discard();
        window.SetBusyCursor(false);
        outcome.result = ConversionResult::kStopped;
        outcome.records = ConvertedCount;
        outcome.line = lines_read;
        return outcome;
      }
    }
  }

  // The end of the input, or a read error, which is no end at all.
  if (InputFile.failed()) return read_failed(lines_read + 1);
  for (int i = 0; i < format::kEndMarkLength; ++i) OutputFile.WriteByte(format::kEndMarkByte);
  InputFile.Close();
  if (!OutputFile.Flush()) return write_failed();
  if (!OutputFile.Close()) {
    // Only a full disk or quota is a matter of disk space; a folder made
    // read-only, a failing disk are said as what they are.
    const Status& status = OutputFile.status();
    const bool space = status.sys_error() == ENOSPC || status.sys_error() == EDQUOT;
    return fail(
        ConversionResult::kCloseError, ConvertedCount,
        sjis::FromUtf8(WithReason(space ? texts::kCloseError : texts::kCloseFailed, status)),
        status);
  }

  window.SetBusyCursor(false);
  window.ShowMessage(sjis::FromUtf8(texts::kConversionDone));
  std::string status = NumberedText(texts::kRecordCountPrefix, ConvertedCount);
  if (offices != nullptr && towns_missing > 0) {
    status += NumberedText(texts::kTownsMissingPrefix, towns_missing, texts::kTownsMissingSuffix);
  }
  window.SetStatusText(status);
  outcome.records = ConvertedCount;
  outcome.towns_missing = towns_missing;
  return outcome;
}

}  // namespace

ConversionOutcome ConvertFile(TextReader& input_file, TextWriter& output_file,
                              ConversionWindow& window) {
  return Run(input_file, output_file, window, nullptr);
}

ConversionOutcome ConvertOfficeFile(TextReader& input_file, TextWriter& output_file,
                                    ConversionWindow& window, OfficeTowns& towns) {
  return Run(input_file, output_file, window, &towns);
}

}  // namespace novark::converter
