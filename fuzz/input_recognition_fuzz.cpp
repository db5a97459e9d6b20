// RecognizeInput, CheckStretch and IsBusinessOfficeLine on the fuzz input,
// and the recognition and conversion of list lines made from it.
//
// Input: a flags byte (bit 0: a byte-order mark in front of the UTF-8
// edition; bits 1-7: where a later stretch of the lines is cut), then the
// bytes.
// Properties:
//   - never reads outside its input (the sanitizers; each call gets a copy
//     of exactly its bytes);
//   - any bytes, unless they begin with a ZIP signature, judged by
//     CheckStretch in the encoding RecognizeInput takes them for as a first
//     block (UTF-8 with a byte-order mark or all its non-ASCII bytes
//     well-formed UTF-8 with a three-byte character, else Shift-JIS): in
//     UTF-8 they are binary exactly when RecognizeInput says binary; in
//     Shift-JIS they are binary only when it says binary, and when it does
//     they are refused, as binary or as the other encoding (a stretch that
//     holds whole lines of UTF-8 among its bad bytes is taken for the two
//     editions mixed); judged as UTF-8, bytes of either are binary only when
//     RecognizeInput says binary. (Bytes taken for UTF-8 and judged as a
//     Shift-JIS stretch may be binary there: a byte-order mark means nothing
//     after the start, and UTF-8 is no Shift-JIS.)
//   - a line that IsBusinessOfficeLine takes for the business-office list is
//     recognised as that list when it is the first line of a text file, and
//     a first line recognised as that list is one IsBusinessOfficeLine takes,
//     unless its third field is the quoted postal code by which it tells
//     lines of the postal-code list at a glance;
//   - lines of the Shift-JIS list made from the bytes are recognised as
//     Shift-JIS text, and the same lines as the UTF-8 edition writes them as
//     the UTF-8 edition exactly when the first line's readings hold katakana;
//     no stretch of either, wherever it is cut, is refused (unless the
//     Shift-JIS bytes happen to be well-formed UTF-8 too);
//   - a recognised UTF-8 edition converts, through the recognition's source,
//     to the very record file the Shift-JIS list converts to.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "converter/core/convert.h"
#include "converter/core/input_file.h"
#include "converter/core/input_recognition.h"
#include "fuzz/converter_fuzz_support.h"
#include "tests/support/memory_sink.h"

namespace {

using namespace novark::converter;
using novark::fuzzing::Check;

class NullWindow final : public ConversionWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
};

// The bytes in a block of exactly their size, so that a read past either end
// is caught.
class Exact {
 public:
  explicit Exact(std::string_view bytes)
      : bytes_(std::make_unique<char[]>(bytes.size())), size_(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), bytes_.get());
  }
  std::string_view view() const { return std::string_view(bytes_.get(), size_); }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

InputShape Recognize(std::string_view bytes, bool complete) {
  return RecognizeInput(Exact(bytes).view(), complete);
}
StretchFault Stretch(std::string_view bytes, bool utf8) {
  return CheckStretch(Exact(bytes).view(), utf8);
}

// Whether a first block (not the whole input) is taken for UTF-8: all its
// non-ASCII bytes form well-formed sequences, one cut by the end allowed when
// a three-byte character came before it, and some character has three bytes.
bool LooksUtf8(std::string_view block) {
  bool wide = false;
  for (std::size_t i = 0; i < block.size();) {
    auto b = static_cast<unsigned char>(block[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                         : b >= 0xE0 && b <= 0xEF ? 3
                         : b >= 0xF0 && b <= 0xF4 ? 4
                                                  : 0;
    if (length == 0) return false;
    unsigned char low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    unsigned char high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k == block.size()) return wide;
      auto c = static_cast<unsigned char>(block[i + k]);
      if (k == 1 ? c < low || c > high : (c & 0xC0) != 0x80) return false;
    }
    if (length >= 3) wide = true;
    i += length;
  }
  return wide;
}

std::string_view WithoutLeadingTrailBytes(std::string_view s) {
  for (int i = 0; i < 3 && !s.empty() && (static_cast<unsigned char>(s[0]) & 0xC0) == 0x80; ++i) {
    s.remove_prefix(1);
  }
  return s;
}

void CheckAnyBytes(std::string_view bytes) {
  const InputShape first = Recognize(bytes, false);
  Recognize(bytes, true);
  const StretchFault as_utf8 = Stretch(bytes, true);
  const StretchFault as_sjis = Stretch(bytes, false);
  if (first != InputShape::kZipArchive) {
    const bool binary = first == InputShape::kBinary;
    const bool utf8 = bytes.starts_with("\xEF\xBB\xBF") || LooksUtf8(bytes);
    // Fewer bytes count against UTF-8 than against Shift-JIS.
    if (as_utf8 == StretchFault::kBinary) Check(binary, "a UTF-8 stretch judged binary is binary");
    if (utf8) {
      Check(binary == (as_utf8 == StretchFault::kBinary),
            "a UTF-8 stretch is binary exactly when it is as a first block");
    } else {
      if (as_sjis == StretchFault::kBinary) {
        Check(binary, "a Shift-JIS stretch judged binary is binary as a first block");
      }
      if (binary) {
        Check(as_sjis != StretchFault::kNone, "a binary first block is refused as a stretch");
      }
    }
  }

  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    std::string_view line = bytes.substr(start, end - start);
    // Recognize reads the line as a whole input, where a byte-order mark
    // before it is no part of the line.
    std::string_view unmarked = line;
    if (unmarked.starts_with("\xEF\xBB\xBF")) unmarked.remove_prefix(3);
    const bool office = IsBusinessOfficeLine(Exact(unmarked).view());
    const InputShape shape = Recognize(line, true);
    if (office) {
      Check(shape == InputShape::kBusinessOfficeList || shape == InputShape::kBinary ||
                shape == InputShape::kZipArchive,
            "a business-office line is recognised as that list");
    }
    if (shape == InputShape::kBusinessOfficeList && !office) {
      std::size_t first_comma = unmarked.find(',');
      std::size_t second = unmarked.find(',', first_comma + 1);
      std::string_view third = unmarked.substr(second + 1, 10);
      Check(third.size() == 10 && third[0] == '"' && third[8] == '"' && third[9] == ',',
            "a business-office first line is a business-office line");
    }
    start = end;
  }
}

struct Converted {
  InputKind kind;
  ConversionOutcome outcome;
  std::string output;
};

Converted Convert(std::string bytes) {
  OpenedInput input = RecognizeSource(MemorySource(std::move(bytes)));
  Converted result{input.kind, {}, {}};
  if (!input.accepted()) return result;
  TextReader reader(std::move(input.source));
  TextWriter writer(std::make_unique<novark::testing::MemorySink>(&result.output));
  NullWindow window;
  result.outcome = ConvertFile(reader, writer, window);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  novark::fuzzing::FuzzBytes in(data, size);
  const std::uint8_t flags = in.Next();
  CheckAnyBytes(in.Rest());

  novark::fuzzing::ListLines lines = novark::fuzzing::MakeListLines(in);
  const std::string utf8 = (flags & 1) ? "\xEF\xBB\xBF" + lines.utf8 : lines.utf8;
  Check(Recognize(lines.sjis, true) == InputShape::kShiftJisText,
        "the Shift-JIS list is Shift-JIS text");
  const InputShape edition_shape = Recognize(utf8, true);
  Check((edition_shape == InputShape::kUtf8List) == lines.first_line_has_kana,
        "the UTF-8 edition is known by the katakana of its first line");

  const std::size_t cut = flags >> 1;
  if (cut < utf8.size()) {
    Check(Stretch(utf8.substr(cut), true) == StretchFault::kNone,
          "a stretch of the UTF-8 edition is no fault");
  }
  if (cut < lines.sjis.size()) {
    std::string_view stretch = std::string_view(lines.sjis).substr(cut);
    if (!LooksUtf8(WithoutLeadingTrailBytes(stretch))) {
      Check(Stretch(stretch, false) == StretchFault::kNone,
            "a stretch of the Shift-JIS list is no fault");
    }
  }

  Converted sjis_list = Convert(lines.sjis);
  // An input with no line at all holds no list and is refused.
  Check(sjis_list.kind == (lines.sjis.empty() ? InputKind::kNoListLine : InputKind::kShiftJisList),
        "the Shift-JIS list is accepted as it is");
  Converted edition = Convert(utf8);
  if (edition.kind != InputKind::kUtf8List) return 0;
  Check(edition.outcome.result == sjis_list.outcome.result &&
            edition.outcome.records == sjis_list.outcome.records &&
            edition.outcome.line == sjis_list.outcome.line,
        "the UTF-8 edition's run ends as the Shift-JIS list's");
  Check(edition.output == sjis_list.output,
        "the UTF-8 edition converts to the Shift-JIS list's records");
  return 0;
}
