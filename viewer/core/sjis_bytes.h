// Byte-level helpers for the Shift-JIS texts of the viewer.
//
// The viewer never decodes text. Comparisons fold the letter case of ASCII
// a to z only and compare every other byte as an unsigned value; lengths
// count bytes. The one place that looks at characters is cutting a text to a
// buffer: a cut never leaves the lead byte of a double-byte character alone
// at the end.
#pragma once

#include <cstddef>
#include <string_view>

namespace novark::viewer {

// A byte that starts a double-byte Shift-JIS character.
inline bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Blanks and control bytes: what the viewer trims from the ends of a text.
inline bool IsBlankOrControl(unsigned char b) { return b <= 0x20; }

inline unsigned char FoldAsciiCase(unsigned char b) {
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

// True when the two NUL-terminated texts are equal, ASCII letter case ignored.
inline bool EqualIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = FoldAsciiCase(static_cast<unsigned char>(*a));
    if (x != FoldAsciiCase(static_cast<unsigned char>(*b))) return false;
    if (x == 0) return true;
  }
}

}  // namespace novark::viewer
