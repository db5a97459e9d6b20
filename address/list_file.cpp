#include "address/list_file.h"

#include <cstring>
#include <string_view>

#include "converter/core/input_file.h"
#include "converter/core/text_stream.h"
#include "format/record_format.h"

namespace novark::address {
namespace {

// The first line of a message (the converter's messages add a second line
// that names what to give instead).
std::string FirstLine(std::string_view text) {
  return std::string(text.substr(0, text.find('\n')));
}

// Fields of a line, split at commas outside double quotes.
int CountFields(std::string_view line) {
  int fields = 1;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++fields;
  }
  return fields;
}

std::string ReadProblem(const converter::ReadStatus& status, long line) {
  using Code = converter::ReadStatus::Code;
  const std::string where = std::to_string(line) + "行目";
  switch (status.code()) {
    case Code::kZipDamaged:
      return "ZIPファイルの中身が壊れています (" + where + ")";
    case Code::kChanged:
      return "読み込み中にファイルが変更されました";
    case Code::kBinary:
      return FirstLine(converter::InputMessage(converter::InputKind::kBinary)) + " (" + where + ")";
    case Code::kMixedEditions:
      return "Shift-JIS版とUTF-8版が混ざっています (" + where + ")";
    case Code::kIoError:
    case Code::kOk:
      break;
  }
  std::string text = "読み込みエラー (" + where + ")";
  if (status.sys_error() != 0) text += ": " + std::string(std::strerror(status.sys_error()));
  return text;
}

}  // namespace

ListFile ReadListFile(const std::string& path) {
  ListFile file;
  converter::OpenedInput opened = converter::OpenInput(path);
  if (!opened.accepted()) {
    file.problem = FirstLine(converter::InputMessage(opened.kind));
    if (opened.error != 0) file.problem += " (" + std::string(std::strerror(opened.error)) + ")";
    return file;
  }
  file.areas.Reserve(opened.size);
  converter::TextReader reader(std::move(opened.source));
  // Lines of any length, read in pieces; CR bytes are dropped and a 0x1A
  // byte (a record file's end mark) ends the text.
  char piece[format::kRecordLineCapacity];
  std::string line;
  long lines = 0;
  for (;;) {
    const std::size_t got = reader.ReadLine(piece, sizeof piece);
    if (got == 0) break;
    line.append(piece, got);
    if (line.back() != '\n') continue;
    line.pop_back();
    if (++lines == 1) file.record_file = CountFields(line) >= format::kRecordFieldCount;
    file.areas.AddLine(line);
    line.clear();
  }
  if (reader.failed()) {
    file.problem = ReadProblem(reader.status(), lines + 1);
    return file;
  }
  if (!line.empty()) {
    if (++lines == 1) file.record_file = CountFields(line) >= format::kRecordFieldCount;
    file.areas.AddLine(line);
  }
  file.areas.Finish();
  return file;
}

}  // namespace novark::address
