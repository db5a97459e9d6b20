#include "converter/core/input_recognition.h"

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

// True when the block holds non-ASCII bytes and all of them are well-formed
// UTF-8 (a sequence cut off by the block's end counts when more follows).
bool IsUtf8(std::string_view block, bool complete) {
  bool any = false;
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
      if (i + k == block.size()) return !complete;
      auto c = static_cast<unsigned char>(block[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // The second byte rules out overlong forms, surrogates and > U+10FFFF.
      if (k == 1 && ((b == 0xE0 && c < 0xA0) || (b == 0xED && c > 0x9F) ||
                     (b == 0xF0 && c < 0x90) || (b == 0xF4 && c > 0x8F))) {
        return false;
      }
    }
    any = true;
    i += static_cast<std::size_t>(length);
  }
  return any;
}

// Bytes that are not part of a well-formed UTF-8 sequence; a sequence cut off
// by the block's end counts for nothing.
std::size_t CountInvalidUtf8(std::string_view block) {
  std::size_t count = 0;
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
    std::size_t k = 1;
    for (; length != 0 && k < length && i + k < block.size(); ++k) {
      if ((static_cast<unsigned char>(block[i + k]) & 0xC0) != 0x80) break;
    }
    if (length != 0 && (k == length || i + k == block.size())) {
      i += k;
    } else {
      ++count;
      ++i;
    }
  }
  return count;
}

bool IsBinary(std::size_t bad, std::size_t size) {
  return bad >= 2 && bad * 100 >= size;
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

bool HasBusinessOfficeShape(const std::vector<std::string_view>& f) {
  return f.size() == 13 && IsDigits(f[0], 5) && IsQuotedDigits(f[7], 7);
}

}  // namespace

StretchFault CheckStretch(std::string_view stretch, bool utf8) {
  // A character cut at the start: its trail bytes are left out.
  std::string_view whole = stretch;
  for (int i = 0; i < 3 && !whole.empty() && (static_cast<unsigned char>(whole[0]) & 0xC0) == 0x80;
       ++i) {
    whole.remove_prefix(1);
  }
  std::size_t control = CountControlBytes(stretch);
  if (utf8) {
    if (IsBinary(control, stretch.size())) return StretchFault::kBinary;
    return IsBinary(CountInvalidUtf8(whole), stretch.size()) ? StretchFault::kOtherEncoding
                                                             : StretchFault::kNone;
  }
  // UTF-8 text is no Shift-JIS either: told apart first, as for a first block.
  if (IsBinary(control, stretch.size())) return StretchFault::kBinary;
  if (IsUtf8(whole, false)) return StretchFault::kOtherEncoding;
  std::string_view after_first =
      stretch.empty() ? stretch : stretch.substr(1);  // maybe a trail byte
  std::size_t invalid = CountInvalidShiftJis(after_first, false);
  if (!IsBinary(control + invalid, stretch.size())) return StretchFault::kNone;
  // A stretch where the Shift-JIS text turns into UTF-8 text holds whole
  // lines of UTF-8; bytes that are neither are no text.
  for (std::size_t start = whole.find('\n'); start != std::string_view::npos;) {
    std::size_t end = whole.find('\n', start + 1);
    if (end == std::string_view::npos) break;
    if (IsUtf8(whole.substr(start + 1, end - start - 1), true)) return StretchFault::kOtherEncoding;
    start = end;
  }
  return StretchFault::kBinary;
}

bool IsBusinessOfficeLine(std::string_view line) {
  std::size_t first = line.find(',');
  std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
  if (second == std::string_view::npos) return false;  // 13 fields need more commas
  std::string_view third = line.substr(second + 1, 10);
  if (third.size() == 10 && third[9] == ',' && IsQuotedDigits(third.substr(0, 9), 7)) {
    return false;  // the postal-code list's own shape
  }
  return HasBusinessOfficeShape(FirstLineFields(line, true));
}

InputShape RecognizeInput(std::string_view block, bool complete) {
  if (block.starts_with(kZipLocalHeader) || block.starts_with(kZipEmptyArchive)) {
    return InputShape::kZipArchive;
  }
  const bool has_mark = block.starts_with(kUtf8ByteOrderMark);
  const bool utf8 = has_mark || IsUtf8(block, complete);
  std::size_t bad = CountControlBytes(block);
  if (!utf8) bad += CountInvalidShiftJis(block, complete);
  if (IsBinary(bad, block.size())) return InputShape::kBinary;

  if (has_mark) block.remove_prefix(kUtf8ByteOrderMark.size());
  std::vector<std::string_view> fields = FirstLineFields(block, complete);
  if (HasBusinessOfficeShape(fields)) return InputShape::kBusinessOfficeList;
  if (utf8) return HasListShape(fields) ? InputShape::kUtf8List : InputShape::kOtherUtf8Text;
  return InputShape::kShiftJisText;
}

}  // namespace novark::converter
