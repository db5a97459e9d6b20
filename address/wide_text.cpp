// Shift-JIS to characters and back, through UTF-8.
#include "address/wide_text.h"

#include "common/sjis.h"
#include "common/utf8.h"

namespace novark::address {

std::u32string Wide(std::string_view sjis) {
  const std::string utf8 = sjis::ToUtf8(sjis);
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = Utf8SequenceLength(lead);
    if (length == 0 || i + length > utf8.size()) {
      out.push_back(U'\uFFFD');  // cannot happen: iconv writes whole sequences
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string Utf8Of(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Narrow(std::u32string_view text) {
  return sjis::FromUtf8(Utf8Of(text));
}

char32_t HalfWidthOf(char32_t c) {
  if (c >= U'！' && c <= U'～') return c - U'！' + U'!';  // full-width ASCII
  switch (c) {
    case U'〜':
      return U'~';
    case U'−':  // minus sign
    case U'‐':
    case U'‑':
    case U'–':
    case U'—':
    case U'―':
      return U'-';
    case U'　':
      return U' ';
    default:
      return c;
  }
}

}  // namespace novark::address
