// Byte-level helpers for Shift-JIS texts, shared by the converter and the
// viewer.
//
// Nothing here decodes text. Comparisons fold the letter case of ASCII a to z
// only and compare every other byte as an unsigned value; lengths count
// bytes. The one place that looks at characters is cutting a text to a
// buffer: a cut never leaves the lead byte of a double-byte character alone
// at the end. Everything is inline: the scans call these once a byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace novark {

// A byte that starts a double-byte Shift-JIS character.
constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A double-byte character's two bytes as one number (lead << 8 | trail), to
// compare and index by; 0 for a text of any other length.
constexpr unsigned DoubleByteCode(std::string_view c) {
  if (c.size() != 2) return 0;
  return (static_cast<unsigned>(static_cast<unsigned char>(c[0])) << 8) |
         static_cast<unsigned char>(c[1]);
}

// Blanks and control bytes: what the viewer trims from the ends of a text.
constexpr bool IsBlankOrControl(unsigned char b) {
  return b <= 0x20;
}

// a to z as A to Z; every other byte as it is.
constexpr unsigned char FoldAsciiCase(unsigned char b) {
  return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// The longest length of at most n bytes of `text` that does not end inside a
// double-byte character.
inline std::size_t CharBoundary(const char* text, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    std::size_t width = IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + width > n) break;
    i += width;
  }
  return i;
}

// True when the two texts are equal, ASCII letter case ignored.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(static_cast<unsigned char>(a[i])) !=
        FoldAsciiCase(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// True when the two NUL-terminated texts are equal, ASCII letter case ignored.
inline bool EqualIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = FoldAsciiCase(static_cast<unsigned char>(*a));
    if (x != FoldAsciiCase(static_cast<unsigned char>(*b))) return false;
    if (x == 0) return true;
  }
}

// True when the NUL-terminated `value` begins with `term`, ASCII letter case
// ignored. A value shorter than the term does not; an empty term always does.
inline bool StartsWithIgnoringCase(const char* value, std::string_view term) {
  for (std::size_t i = 0; i < term.size(); ++i) {
    unsigned char v = static_cast<unsigned char>(value[i]);
    if (v == 0 || FoldAsciiCase(v) != FoldAsciiCase(static_cast<unsigned char>(term[i]))) {
      return false;
    }
  }
  return true;
}

// True when `text` ends with `tail`, ASCII letter case ignored.
inline bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         EqualIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace novark
