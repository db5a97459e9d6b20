#include "converter/core/romanize.h"

#include <algorithm>
#include <cstring>

#include "common/kana.h"

namespace novark::converter {
namespace {

constexpr std::string_view kSeparator = "\",\"";  // quote, comma, quote

}  // namespace

void RomajiTail::Append(std::string_view text) {
  std::size_t room = sizeof(bytes) - 1 - length;
  if (text.size() > room) {
    text = text.substr(0, room);
    overflowed = true;
  }
  std::memcpy(bytes + length, text.data(), text.size());
  length += text.size();
  bytes[length] = '\0';
}

void RomanizeKana(const char* line, RomajiTail& tail) {
  const auto* s = reinterpret_cast<const unsigned char*>(line);
  int commas = 0;
  for (std::size_t i = 0; s[i] != '\0'; ++i) {
    if (s[i] == ',') {
      ++commas;
      // Past the sixth comma the rest of the line is only counted, so the
      // walk may end here: nothing more is appended.
      if (commas > 5) break;
    }
    if (commas < 3) continue;  // before the reading window

    unsigned char c = s[i];
    unsigned char next = s[i + 1];
    if (next == kana::kVoicedMark || next == kana::kSemiVoicedMark) {
      // The voiced and semi-voiced kana of the table: ｶﾞ GA, ﾊﾟ PA, ｳﾞ nothing.
      if (const kana::Kana* k = kana::OfHalfWidth(c, next)) tail.Append(k->romaji);
      ++i;  // the pair is consumed, with or without an entry
    } else if (const kana::Kana* k = kana::OfHalfWidth(c)) {
      tail.Append(k->romaji);  // ｱ to ﾝ, ｦ and the small kana ｧ to ｯ
    } else if (c >= 0x21 && c <= 0x7E && c != '"' && c != ',') {
      tail.Append(std::string_view(reinterpret_cast<const char*>(&s[i]), 1));
    }
    // Anything else gives nothing: controls, LF, space, quote, comma, 0x7F,
    // 0x80-0xA5, the long-vowel mark 0xB0, a lone mark, 0xE0-0xFF.

    if (s[i] == ',') tail.Append(kSeparator);
  }
}

std::size_t TrimLeadingBlanks(RomajiTail& tail) {
  std::size_t length = std::strlen(tail.bytes);
  if (length > 0 && tail.bytes[0] == '"') tail.bytes[0] = ' ';

  const auto* s = reinterpret_cast<const unsigned char*>(tail.bytes);
  std::size_t i = 0;
  while (i < length) {
    if (s[i] == 0x81 && i + 1 < length && s[i + 1] == 0x40) {
      i += 2;  // a leading full-width space
    } else if (s[i] == ' ') {
      i += 1;  // a leading half-width space
    } else {
      break;
    }
  }
  // What is left is copied whole, within the trim's work buffer.
  std::size_t out = length - i;
  if (out > format::kTrimBufferCapacity - 1) {
    out = format::kTrimBufferCapacity - 1;
    tail.overflowed = true;
  }
  std::memmove(tail.bytes, tail.bytes + i, out);
  tail.bytes[out] = '\0';
  tail.length = out;
  return out;
}

}  // namespace novark::converter
