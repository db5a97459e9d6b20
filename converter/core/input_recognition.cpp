#include "converter/core/input_recognition.h"

#include <algorithm>
#include <vector>

namespace novark::converter {
namespace {

constexpr std::string_view kZipLocalHeader("PK\x03\x04", 4);
constexpr std::string_view kZipEmptyArchive("PK\x05\x06", 4);
constexpr std::string_view kUtf8ByteOrderMark("\xEF\xBB\xBF", 3);

bool IsTextControl(unsigned char b) {
  return b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == 0x1A || b == 0x1B;
}

// NUL, control codes that text does not hold, and DEL.
std::size_t CountControlBytes(std::string_view block) {
  std::size_t count = 0;
  for (char c : block) {
    auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && !IsTextControl(b)) || b == 0x7F) ++count;
  }
  return count;
}

bool IsShiftJisLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsShiftJisTrail(unsigned char b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Bytes that begin no Shift-JIS character: 0x80, 0xA0, 0xFD to 0xFF, and a
// lead byte without its trail byte.
std::size_t CountInvalidShiftJis(std::string_view block, bool complete) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < block.size(); ++i) {
    auto b = static_cast<unsigned char>(block[i]);
    if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
      ++count;
    } else if (IsShiftJisLead(b)) {
      if (i + 1 == block.size()) {
        if (complete) ++count;
      } else if (IsShiftJisTrail(static_cast<unsigned char>(block[i + 1]))) {
        ++i;
      } else {
        ++count;
      }
    }
  }
  return count;
}

// True when every non-ASCII byte of the block is well-formed UTF-8 (a
// sequence cut off by the block's end counts when more follows) and some
// character takes three bytes or more. Two-byte sequences alone are no mark
// of UTF-8: a pair of half-width katakana in Shift-JIS (ﾄｳ, C4 B3) is one.
bool IsUtf8(std::string_view block, bool complete) {
  bool wide = false;
  for (std::size_t i = 0; i < block.size();) {
    auto b = static_cast<unsigned char>(block[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int length = b >= 0xC2 && b <= 0xDF   ? 2
                 : b >= 0xE0 && b <= 0xEF ? 3
                 : b >= 0xF0 && b <= 0xF4 ? 4
                                          : 0;
    if (length == 0) return false;
    for (int k = 1; k < length; ++k) {
      if (i + k == block.size()) return !complete && wide;
      auto c = static_cast<unsigned char>(block[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // The second byte rules out overlong forms, surrogates and > U+10FFFF.
      if (k == 1 && ((b == 0xE0 && c < 0xA0) || (b == 0xED && c > 0x9F) ||
                     (b == 0xF0 && c < 0x90) || (b == 0xF4 && c > 0x8F))) {
        return false;
      }
    }
    if (length >= 3) wide = true;
    i += static_cast<std::size_t>(length);
  }
  return wide;
}

// Kana in UTF-8: full-width katakana and the long mark (U+30A1 to U+30FC, as
// the UTF-8 edition writes its readings), or half-width katakana (U+FF66 to
// U+FF9F, the Shift-JIS list turned into UTF-8).
bool HoldsUtf8Kana(std::string_view field) {
  for (std::size_t i = 0; i + 2 < field.size(); ++i) {
    auto b0 = static_cast<unsigned char>(field[i]);
    auto b1 = static_cast<unsigned char>(field[i + 1]);
    auto b2 = static_cast<unsigned char>(field[i + 2]);
    if (b0 == 0xE3 && ((b1 == 0x82 && b2 >= 0xA1) || (b1 == 0x83 && b2 <= 0xBC))) return true;
    if (b0 == 0xEF && ((b1 == 0xBD && b2 >= 0xA6) || (b1 == 0xBE && b2 <= 0x9F))) return true;
  }
  return false;
}

// Bytes no text holds, at least 1% of the block and never only a few, so
// a short list with a stray control byte or two is text; NUL bytes, the
// mark of binary data and of UTF-16, count from two on (a single NUL is left
// to the run, which says where it stands).
constexpr std::size_t kFewestBinaryBytes = 32;
bool IsBinary(std::size_t bad, std::size_t nul, std::size_t size) {
  return (bad >= kFewestBinaryBytes && bad * 100 >= size) || (nul >= 2 && nul * 100 >= size);
}

// The fields of the first line, split at commas outside double quotes; none
// when the block does not hold the whole line.
std::vector<std::string_view> FirstLineFields(std::string_view block, bool complete) {
  std::size_t end = block.find('\n');
  if (end == std::string_view::npos && !complete) return {};
  std::string_view line = block.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    if (i == line.size() || (line[i] == ',' && !quoted)) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

bool IsDigits(std::string_view field, std::size_t count) {
  if (field.size() != count) return false;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsQuotedDigits(std::string_view field, std::size_t count) {
  return field.size() == count + 2 && field.front() == '"' && field.back() == '"' &&
         IsDigits(field.substr(1, count), count);
}

bool HasListShape(const std::vector<std::string_view>& f) {
  return f.size() == 15 && IsDigits(f[0], 5) && IsQuotedDigits(f[2], 7);
}

// The UTF-8 edition's own mark: its readings (fields 4 to 6) are kana.
bool HasUtf8ListMarks(const std::vector<std::string_view>& f) {
  return HasListShape(f) && (HoldsUtf8Kana(f[3]) || HoldsUtf8Kana(f[4]) || HoldsUtf8Kana(f[5]));
}

bool HasBusinessOfficeShape(const std::vector<std::string_view>& f) {
  return f.size() == 13 && IsDigits(f[0], 5) && IsQuotedDigits(f[7], 7);
}

}  // namespace

InputShape RecognizeInput(std::string_view block, bool complete) {
  if (block.starts_with(kZipLocalHeader) || block.starts_with(kZipEmptyArchive)) {
    return InputShape::kZipArchive;
  }
  const bool has_mark = block.starts_with(kUtf8ByteOrderMark);
  const bool utf8 = has_mark || IsUtf8(block, complete);
  std::size_t bad = CountControlBytes(block);
  if (!utf8) bad += CountInvalidShiftJis(block, complete);
  const auto nul = static_cast<std::size_t>(std::count(block.begin(), block.end(), '\0'));
  if (IsBinary(bad, nul, block.size())) return InputShape::kBinary;

  if (has_mark) block.remove_prefix(kUtf8ByteOrderMark.size());
  std::vector<std::string_view> fields = FirstLineFields(block, complete);
  if (HasBusinessOfficeShape(fields)) return InputShape::kBusinessOfficeList;
  if (HasUtf8ListMarks(fields) && (has_mark || utf8)) return InputShape::kUtf8List;
  if (utf8 && !HasListShape(fields)) return InputShape::kOtherUtf8Text;
  return InputShape::kShiftJisText;
}

}  // namespace novark::converter
