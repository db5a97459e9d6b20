// Passport Hepburn of the list's readings, token by token.
#include "address/hepburn.h"

#include <cctype>
#include <vector>

#include "common/kana.h"
#include "common/sjis_bytes.h"

namespace novark::address {
namespace {

// Half-width katakana in Shift-JIS, as the tokenizer tells them apart: 0xA6
// ｦ to 0xDD ﾝ, then the voicing marks. Each kana's syllable is the kana
// table's (common/kana.h).
constexpr unsigned char kFirstKana = 0xA6;
constexpr unsigned char kSmallA = 0xA7;   // ｧ ｨ ｩ ｪ ｫ
constexpr unsigned char kSmallYa = 0xAC;  // ｬ ｭ ｮ
constexpr unsigned char kSmallTsu = 0xAF;
constexpr unsigned char kLongMark = 0xB0;
constexpr unsigned char kFirstVowel = 0xB1;  // ｱ ｲ ｳ ｴ ｵ
constexpr unsigned char kN = 0xDD;
constexpr unsigned char kComma = 0xA4;      // ､
constexpr unsigned char kMiddleDot = 0xA5;  // ･

// The Hepburn syllable of a half-width kana (0xA6 to 0xDD but ｰ).
std::string Syllable(unsigned char kana) {
  return std::string(kana::OfHalfWidth(kana)->hepburn);
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A syllable followed by a small ｬ ｭ ｮ (`glide` "ya", "yu", "yo") or a small
// vowel.
std::string Combine(const std::string& syllable, std::string_view small, bool glide) {
  const std::string_view vowel = glide ? small.substr(1) : small;
  if (!syllable.empty() && syllable.back() == 'i' && syllable.size() >= 2) {
    const std::string stem = syllable.substr(0, syllable.size() - 1);
    if (EndsWith(stem, "sh") || EndsWith(stem, "ch") || stem == "j")
      return stem + std::string(vowel);
    if (glide) return stem + "y" + std::string(vowel);
  }
  if (glide) return syllable + std::string(small);
  if (syllable == "u") return "w" + std::string(vowel);
  if (syllable == "i" && vowel == "e") return "ye";
  if (syllable == "fu" || syllable == "vu" || syllable == "tsu") {
    return syllable.substr(0, syllable.size() - 1) + std::string(vowel);
  }
  if (syllable == "te" || syllable == "de" || syllable == "to" || syllable == "do") {
    return syllable.substr(0, 1) + std::string(vowel);
  }
  if (syllable == "ku" || syllable == "gu") return syllable.substr(0, 1) + "w" + std::string(vowel);
  return syllable + std::string(vowel);
}

struct Token {
  enum Kind { kSyllable, kVowel, kSmallTsuToken, kNToken, kLong, kOther } kind;
  std::string text;
};

std::vector<Token> Tokens(std::string_view kana) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < kana.size();) {
    const auto b = static_cast<unsigned char>(kana[i]);
    const auto next = [&](std::size_t at) {
      return at < kana.size() ? static_cast<unsigned char>(kana[at]) : 0;
    };
    if (b >= kFirstKana && b <= kN) {
      if (b == kSmallTsu) {
        tokens.push_back({Token::kSmallTsuToken, ""});
        ++i;
        continue;
      }
      if (b == kLongMark) {
        tokens.push_back({Token::kLong, ""});
        ++i;
        continue;
      }
      if (b == kN) {
        tokens.push_back({Token::kNToken, "n"});
        ++i;
        continue;
      }
      std::string syllable = Syllable(b);
      std::size_t end = i + 1;
      bool plain = true;
      if (next(end) == kana::kVoicedMark || next(end) == kana::kSemiVoicedMark) {
        if (const kana::Kana* voiced = kana::OfHalfWidth(b, next(end))) {
          syllable = voiced->hepburn;
          plain = false;
        }
        ++end;  // a mark on a kana that takes none is dropped
      }
      const bool small = b >= kSmallA && b <= kSmallYa + 2;
      if (!small && next(end) >= kSmallA && next(end) <= kSmallYa + 2) {
        const unsigned char s = next(end);
        syllable = Combine(syllable, Syllable(s), s >= kSmallYa);
        plain = false;
        ++end;
      }
      const bool vowel = plain && b >= kFirstVowel && b < kFirstVowel + 5;
      tokens.push_back({vowel ? Token::kVowel : Token::kSyllable, syllable});
      i = end;
      continue;
    }
    if (b == kComma) {
      tokens.push_back({Token::kOther, " "});
    } else if (b == kMiddleDot) {
      tokens.push_back({Token::kOther, "-"});
    } else if (b >= 0x20 && b < 0x7F) {
      tokens.push_back({Token::kOther, std::string(1, static_cast<char>(b))});
    } else if (b == kana::kVoicedMark || b == kana::kSemiVoicedMark) {
      // a mark with no kana before it
    } else if (IsLeadByte(b)) {
      tokens.push_back({Token::kOther, "?"});
      if (i + 1 < kana.size()) ++i;  // the trail byte
    } else {
      tokens.push_back({Token::kOther, "?"});
    }
    ++i;
  }
  return tokens;
}

bool IsConsonant(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) &&
         std::string_view("aeiou").find(c) == std::string_view::npos;
}

}  // namespace

std::string HepburnKana(std::string_view kana) {
  const std::vector<Token> tokens = Tokens(kana);
  std::string out;
  bool double_next = false;
  char last_vowel = 0;  // the vowel the output ends in, for long vowels
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    switch (token.kind) {
      case Token::kSmallTsuToken:
        double_next = true;
        last_vowel = 0;
        continue;
      case Token::kLong:
        double_next = false;
        continue;  // the vowel before it stays written once
      case Token::kNToken: {
        char next = 0;
        if (i + 1 < tokens.size() && !tokens[i + 1].text.empty()) next = tokens[i + 1].text[0];
        out += (next == 'b' || next == 'm' || next == 'p') ? 'm' : 'n';
        double_next = false;
        last_vowel = 0;
        continue;
      }
      case Token::kVowel: {
        const char v = token.text[0];
        if ((last_vowel == 'o' && (v == 'o' || v == 'u')) || (last_vowel == 'u' && v == 'u')) {
          last_vowel = 0;  // ｵｵ, ｵｳ, ｳｳ: the vowel once
          double_next = false;
          continue;
        }
        break;
      }
      default:
        break;
    }
    if (double_next && !token.text.empty() && IsConsonant(token.text[0])) {
      out += token.text.starts_with("ch") ? 't' : token.text[0];
    }
    double_next = false;
    out += token.text;
    const char end = token.text.empty() ? 0 : token.text.back();
    last_vowel = token.kind == Token::kOther ? 0 : end;
  }
  return out;
}

}  // namespace novark::address
