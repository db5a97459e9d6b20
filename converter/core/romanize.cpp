#include "converter/core/romanize.h"

#include <algorithm>
#include <cstring>

namespace novark::converter {
namespace {

// Plain table: 0xB1 (ｱ) to 0xDD (ﾝ), one syllable a byte.
// clang-format off
constexpr const char* kPlainTable[0xDD - 0xB1 + 1] = {
    "A",  "I",  "U",  "E",  "O",                   // ｱ ｲ ｳ ｴ ｵ
    "KA", "KI", "KU", "KE", "KO",                  // ｶ ｷ ｸ ｹ ｺ
    "SA", "SI", "SU", "SE", "SO",                  // ｻ ｼ ｽ ｾ ｿ
    "TA", "TI", "TU", "TE", "TO",                  // ﾀ ﾁ ﾂ ﾃ ﾄ
    "NA", "NI", "NU", "NE", "NO",                  // ﾅ ﾆ ﾇ ﾈ ﾉ
    "HA", "HI", "FU", "HE", "HO",                  // ﾊ ﾋ ﾌ ﾍ ﾎ
    "MA", "MI", "MU", "ME", "MO",                  // ﾏ ﾐ ﾑ ﾒ ﾓ
    "YA", "YU", "YO",                              // ﾔ ﾕ ﾖ
    "RA", "RI", "RU", "RE", "RO",                  // ﾗ ﾘ ﾙ ﾚ ﾛ
    "WA",                                          // ﾜ
    "N",                                           // ﾝ
};
// clang-format on

// Small-kana table: 0xA6 (ｦ) to 0xAF (ｯ).
// clang-format off
constexpr const char* kSmallTable[0xAF - 0xA6 + 1] = {
    "O",                        // ｦ
    "A",  "I",  "U", "E", "O",  // ｧ ｨ ｩ ｪ ｫ
    "YA", "YU", "YO",           // ｬ ｭ ｮ
    "TU",                       // ｯ
};
// clang-format on

// Voiced table: base byte followed by ﾞ (0xDE). Only ｶ-ｺ, ｻ-ｿ, ﾀ-ﾄ and ﾊ-ﾎ.
constexpr const char* VoicedRomaji(unsigned char c) {
  constexpr const char* kKa[] = {"GA", "GI", "GU", "GE", "GO"};
  constexpr const char* kSa[] = {"ZA", "ZI", "ZU", "ZE", "ZO"};
  constexpr const char* kTa[] = {"DA", "DI", "DU", "DE", "DO"};
  constexpr const char* kHa[] = {"BA", "BI", "BU", "BE", "BO"};
  if (c >= 0xB6 && c <= 0xBA) return kKa[c - 0xB6];
  if (c >= 0xBB && c <= 0xBF) return kSa[c - 0xBB];
  if (c >= 0xC0 && c <= 0xC4) return kTa[c - 0xC0];
  if (c >= 0xCA && c <= 0xCE) return kHa[c - 0xCA];
  return nullptr;
}

// Semi-voiced table: base byte followed by ﾟ (0xDF). Only ﾊ-ﾎ.
constexpr const char* SemiVoicedRomaji(unsigned char c) {
  constexpr const char* kHa[] = {"PA", "PI", "PU", "PE", "PO"};
  if (c >= 0xCA && c <= 0xCE) return kHa[c - 0xCA];
  return nullptr;
}

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;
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
    if (next == kVoicedMark) {
      if (const char* r = VoicedRomaji(c)) tail.Append(r);
      ++i;  // the pair is consumed, with or without an entry
    } else if (next == kSemiVoicedMark) {
      if (const char* r = SemiVoicedRomaji(c)) tail.Append(r);
      ++i;
    } else if (c >= 0xB1 && c <= 0xDD) {
      tail.Append(kPlainTable[c - 0xB1]);
    } else if (c >= 0xA6 && c <= 0xAF) {
      tail.Append(kSmallTable[c - 0xA6]);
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
