// Typed romaji read into the file's scheme, and the prefix match with room
// for long vowels.
#include "viewer/core/hepburn_reading.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/full_width.h"
#include "common/sjis_bytes.h"

namespace novark::viewer {
namespace {

constexpr std::uint32_t Bit(char letter) {
  return 1u << (letter - 'A');
}
constexpr std::uint32_t kZOrD = Bit('Z') | Bit('D');

bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsVowel(char c) {
  return c == 'A' || c == 'I' || c == 'U' || c == 'E' || c == 'O';
}
// ^ as typed or written for a macron, and ｰ (a typed ー, made half-width).
bool IsLongMark(char c) {
  return c == '^' || static_cast<unsigned char>(c) == 0xB0;
}
// Consonants whose syllable takes I before a small ya, yu or yo (ｷｮ KIYO).
bool TakesGlide(char c) {
  return c != '\0' && std::strchr("KGSZTDNHBPMR", c) != nullptr;
}

// Consonants that begin a syllable on their own (C only in CH, and alone at
// the very end, where it may be the start of CH).
bool IsOnset(char c) {
  return c != '\0' && std::strchr("KGSZTDNHBPMYRWFJV", c) != nullptr;
}

}  // namespace

bool ReadsAsRomajiSyllables(std::string_view term) {
  const std::size_t n = term.size();
  auto at = [&](std::size_t k) -> char {
    return k < n ? static_cast<char>(FoldAsciiCase(static_cast<unsigned char>(term[k]))) : '\0';
  };
  if (n == 0) return false;
  for (std::size_t i = 0; i < n;) {
    const char c = at(i);
    const char n1 = at(i + 1);
    if (IsVowel(c)) {
      ++i;
      while (i < n && IsLongMark(term[i])) ++i;
      // OHNO: an H after O before another consonant marks the long O.
      if (c == 'O' && at(i) == 'H' && IsLetter(at(i + 1)) && !IsVowel(at(i + 1)) &&
          at(i + 1) != 'Y') {
        ++i;
      }
      continue;
    }
    if (c == '\'') {  // shin'osaka
      if (i == 0 || at(i - 1) != 'N') return false;
      ++i;
      continue;
    }
    // Digits and punctuation stand as they are, as in the file's town
    // readings ((1ZIYOU-3ZIYOU)), and end a word.
    if (c > ' ' && c < 0x7F && !IsLetter(c)) {
      ++i;
      continue;
    }
    if (!IsLetter(c)) return false;
    // The syllabic N, and M before B, P or M.
    if (c == 'N' && !IsVowel(n1) && n1 != 'Y') {
      ++i;
      continue;
    }
    if (c == 'M' && (n1 == 'B' || n1 == 'P' || n1 == 'M')) {
      ++i;
      continue;
    }
    // A doubled consonant (TCH, CCH too) stands before its syllable, never
    // at the start of a word.
    const bool doubled = c != 'N' && IsLetter(n1) && !IsVowel(n1) &&
                         (n1 == c || (c == 'T' && n1 == 'C' && at(i + 2) == 'H'));
    if (doubled) {
      if (i == 0 || !IsLetter(at(i - 1)) || i + 1 >= n) return false;
      ++i;
      continue;
    }
    // The onset: SH, CH, TS or one consonant, then a Y, then the vowel.
    std::size_t k = i;
    if ((c == 'S' || c == 'C') && n1 == 'H') {
      k += 2;
    } else if (c == 'T' && n1 == 'S') {
      k += 2;
    } else if (IsOnset(c)) {
      k += 1;
    } else if (c == 'C' && i + 1 == n) {
      return true;  // a lone C at the end: CH cut short
    } else {
      return false;
    }
    if (at(k) == 'Y' && c != 'Y' && c != 'W' && !(c == 'T' && n1 == 'S')) ++k;
    if (k >= n) return true;  // the last syllable cut short
    if (!IsVowel(at(k))) return false;
    i = k;
  }
  return true;
}

HepburnReading::HepburnReading(std::string_view typed) {
  typed = typed.substr(0, CharBoundary(typed.data(), std::min(typed.size(), kTermSize - 1)));
  char text[kTermSize];
  const std::size_t n = ToHalfWidth(typed, text);
  differs_ = std::string_view(text, n) != typed;
  // The letter at k, upper case; '\0' past the end.
  auto at = [&](std::size_t k) -> char {
    return k < n ? static_cast<char>(FoldAsciiCase(static_cast<unsigned char>(text[k]))) : '\0';
  };

  for (std::size_t i = 0; i < n;) {
    const char c = at(i);
    const char n1 = at(i + 1);
    const char n2 = at(i + 2);
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(byte) && i + 1 < n) {  // a double-byte character stands as it is
      Byte(byte);
      Byte(static_cast<unsigned char>(text[i + 1]));
      i += 2;
      continue;
    }
    if (!IsLetter(c)) {
      if (c == '\'' && i > 0 && at(i - 1) == 'N') {
        differs_ = true;  // shin'osaka: the file has no apostrophe
      } else if (c == '-' && i > 0 && IsLetter(at(i - 1))) {
        Byte('-', /*optional=*/true);
      } else {
        Byte(byte);
      }
      ++i;
      continue;
    }
    if (IsVowel(c)) {
      Letter(c);
      ++i;
      if (i < n && IsLongMark(text[i])) {
        LongVowel(c, /*marked=*/true);
        ++i;
      } else if (c == 'O' && n1 == 'H' && IsLetter(n2) && !IsVowel(n2) && n2 != 'Y') {
        LongVowel(c, /*marked=*/true);  // OHNO, OHTA
        ++i;
      } else {
        LongVowel(c, /*marked=*/false);
      }
      continue;
    }

    bool rewritten = true;
    if (c == 'M' && (n1 == 'B' || n1 == 'P' || n1 == 'M')) {
      Letter('N');
      ++i;
    } else if (c != 'N' && (n1 == c || (c == 'T' && n1 == 'C' && n2 == 'H'))) {
      Letter('T');  // ｯ; the consonant follows as typed
      Letter('U');
      ++i;
    } else if ((c == 'S' || c == 'C') && (n1 == 'H' || (c == 'C' && i + 1 == n))) {
      Letter(c == 'S' ? 'S' : 'T');  // SHI SI, CHO TIYO; a lone C at the end as CH
      Glide(n2);
      i += 2;
    } else if (c == 'J') {
      Letters(kZOrD);  // ZI, or DI for ぢ
      Glide(n1);
      ++i;
    } else if (c == 'T' && n1 == 'S') {
      Letter('T');  // TSU TU; TSA TUA
      if (n2 != 'U') Letter('U');
      i += 2;
    } else if (c == 'Z' && n1 == 'U') {
      Letters(kZOrD);  // ZU, or DU for づ
      ++i;
    } else if (c == 'H' && n1 == 'U') {
      Letter('F');
      ++i;
    } else if (c == 'F' && IsVowel(n1) && n1 != 'U') {
      Letter('F');  // FA FUA, as ﾌｧ is written
      Letter('U');
      ++i;
    } else if (n1 == 'Y' && TakesGlide(c) && (n2 == 'A' || n2 == 'U' || n2 == 'O' || i + 2 >= n)) {
      Letter(c);  // KYO KIYO; the Y follows as typed
      Letters(Bit('I'), /*optional=*/c == 'N');
      ++i;
    } else {
      Letter(c);
      rewritten = false;
      ++i;
    }
    if (rewritten) differs_ = true;
  }
  romaji_ = ReadsAsRomajiSyllables(std::string_view(text, n));
}

void HepburnReading::Add(Step step) {
  if (step.optional) differs_ = true;
  if (count_ == kMaxSteps) {
    too_long_ = true;
    return;
  }
  steps_[count_++] = step;
}

void HepburnReading::Letters(std::uint32_t letters, bool optional) {
  Add({letters, 0, optional});
}

void HepburnReading::Byte(unsigned char byte, bool optional) {
  Add({0, byte, optional});
}

void HepburnReading::Glide(char next) {
  if (next == 'I') return;  // the I follows as typed
  Letter('I');
  if (next == 'A' || next == 'U' || next == 'O') Letter('Y');
}

void HepburnReading::LongVowel(char vowel, bool marked) {
  std::uint32_t more = 0;
  switch (vowel) {
    case 'O':
      more = Bit('U') | Bit('O');
      break;
    case 'U':
      more = Bit('U');
      break;
    case 'A':
      more = marked ? Bit('A') : 0;
      break;
    case 'E':
      more = marked ? Bit('E') | Bit('I') : 0;
      break;
    case 'I':
      more = marked ? Bit('I') : 0;
      break;
  }
  if (marked) differs_ = true;
  if (more != 0) Letters(more, /*optional=*/true);
}

bool HepburnReading::IsPrefixOf(const char* value) const {
  if (too_long_) return false;
  const std::size_t length = ::strnlen(value, kFieldCopySize - 1);
  // The value positions (bytes matched so far) the steps can have reached,
  // one bit each: positions 0 to 127.
  std::uint64_t reach[2] = {1, 0};
  for (std::size_t s = 0; s < count_; ++s) {
    const Step& step = steps_[s];
    std::uint64_t next[2] = {0, 0};
    for (std::size_t word = 0; word < 2; ++word) {
      for (std::uint64_t bits = reach[word]; bits != 0; bits &= bits - 1) {
        const std::size_t p = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        if (p >= length) continue;
        const unsigned char v = FoldAsciiCase(static_cast<unsigned char>(value[p]));
        const bool accepted =
            step.letters != 0 ? v >= 'A' && v <= 'Z' && (step.letters & Bit(static_cast<char>(v)))
                              : v == FoldAsciiCase(step.byte);
        if (accepted) next[(p + 1) / 64] |= std::uint64_t{1} << ((p + 1) % 64);
      }
    }
    if (step.optional) {
      next[0] |= reach[0];
      next[1] |= reach[1];
    }
    if ((next[0] | next[1]) == 0) return false;
    reach[0] = next[0];
    reach[1] = next[1];
  }
  return true;
}

}  // namespace novark::viewer
