// Passport Hepburn of the list's readings, and the address for mail from
// abroad made of them.
#include "address/romanized_address.h"

#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "address/place_names.h"
#include "address/town_words.h"
#include "address/word_joins.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"

namespace novark::address {
namespace {

// Half-width katakana in Shift-JIS: 0xA6 ｦ to 0xDD ﾝ, then the voicing marks.
constexpr unsigned char kFirstKana = 0xA6;
constexpr unsigned char kSmallA = 0xA7;   // ｧ ｨ ｩ ｪ ｫ
constexpr unsigned char kSmallYa = 0xAC;  // ｬ ｭ ｮ
constexpr unsigned char kSmallTsu = 0xAF;
constexpr unsigned char kLongMark = 0xB0;
constexpr unsigned char kFirstVowel = 0xB1;  // ｱ ｲ ｳ ｴ ｵ
constexpr unsigned char kN = 0xDD;
constexpr unsigned char kVoiced = 0xDE;
constexpr unsigned char kSemiVoiced = 0xDF;
constexpr unsigned char kComma = 0xA4;      // ､
constexpr unsigned char kMiddleDot = 0xA5;  // ･

// Syllables of 0xA6 to 0xDD; the small kana hold their vowel or glide.
constexpr std::array<const char*, 56> kSyllables = {
    "o",   "a",  "i",  "u",  "e",  "o",  "ya", "yu", "yo",  "",   "",   "a",  "i",  "u",
    "e",   "o",  "ka", "ki", "ku", "ke", "ko", "sa", "shi", "su", "se", "so", "ta", "chi",
    "tsu", "te", "to", "na", "ni", "nu", "ne", "no", "ha",  "hi", "fu", "he", "ho", "ma",
    "mi",  "mu", "me", "mo", "ya", "yu", "yo", "ra", "ri",  "ru", "re", "ro", "wa", "n"};

// Row of a kana for the voicing marks: 0xB6 ｶ to 0xCE ﾎ.
std::optional<std::string> Voiced(unsigned char kana, bool semi) {
  static constexpr std::array<const char*, 25> kVoicedRows = {
      "ga", "gi", "gu", "ge", "go", "za", "ji", "zu", "ze", "zo", "da", "ji", "zu",
      "de", "do", "",   "",   "",   "",   "",   "ba", "bi", "bu", "be", "bo"};
  static constexpr std::array<const char*, 5> kSemiVoiced = {"pa", "pi", "pu", "pe", "po"};
  if (kana >= 0xCA && kana <= 0xCE) {
    return std::string(semi ? kSemiVoiced[kana - 0xCA] : kVoicedRows[kana - 0xB6]);
  }
  if (semi) return std::nullopt;
  if (kana == 0xB3) return std::string("vu");
  if (kana >= 0xB6 && kana <= 0xC4) return std::string(kVoicedRows[kana - 0xB6]);
  return std::nullopt;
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
      std::string syllable = kSyllables[b - kFirstKana];
      std::size_t end = i + 1;
      bool plain = true;
      if (next(end) == kVoiced || next(end) == kSemiVoiced) {
        if (auto voiced = Voiced(b, next(end) == kSemiVoiced)) {
          syllable = *voiced;
          plain = false;
        }
        ++end;  // a mark on a kana that takes none is dropped
      }
      const bool small = b >= kSmallA && b <= kSmallYa + 2;
      if (!small && next(end) >= kSmallA && next(end) <= kSmallYa + 2) {
        const unsigned char s = next(end);
        syllable = Combine(syllable, kSyllables[s - kFirstKana], s >= kSmallYa);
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
    } else if (b == kVoiced || b == kSemiVoiced) {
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

std::string Capitalized(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string Sj(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

// One unit of a municipality: its kanji, and the readings its name may end
// in with the word written for each.
struct UnitWord {
  std::string kanji;
  std::vector<std::pair<std::string, const char*>> readings;
};

const std::vector<UnitWord>& UnitWords() {
  static const std::vector<UnitWord> units = {
      {Sj("郡"), {{Sj("ｸﾞﾝ"), "gun"}}},
      {Sj("市"), {{Sj("ｼ"), "shi"}}},
      {Sj("区"), {{Sj("ｸ"), "ku"}}},
      {Sj("町"), {{Sj("ﾁｮｳ"), "cho"}, {Sj("ﾏﾁ"), "machi"}}},
      {Sj("村"), {{Sj("ｿﾝ"), "son"}, {Sj("ﾑﾗ"), "mura"}}},
  };
  return units;
}

const UnitWord* UnitOf(std::string_view kanji_char) {
  for (const UnitWord& unit : UnitWords()) {
    if (unit.kanji == kanji_char) return &unit;
  }
  return nullptr;
}

// Readings of the first unit of a two-unit municipality that the reading
// alone cannot place: a name that itself holds the reading of its unit
// (ｼｽﾞｵｶｼｱｵｲｸ, ｷﾀｸﾞﾝﾏｸﾞﾝ).
const std::vector<std::pair<std::string, std::string>>& KnownReadings() {
  static const std::vector<std::pair<std::string, std::string>> known = [] {
    const std::pair<const char*, const char*> utf8[] = {
        {"札幌市", "ｻｯﾎﾟﾛｼ"},    {"仙台市", "ｾﾝﾀﾞｲｼ"},  {"さいたま市", "ｻｲﾀﾏｼ"},
        {"千葉市", "ﾁﾊﾞｼ"},      {"横浜市", "ﾖｺﾊﾏｼ"},   {"川崎市", "ｶﾜｻｷｼ"},
        {"相模原市", "ｻｶﾞﾐﾊﾗｼ"}, {"新潟市", "ﾆｲｶﾞﾀｼ"},  {"静岡市", "ｼｽﾞｵｶｼ"},
        {"浜松市", "ﾊﾏﾏﾂｼ"},     {"名古屋市", "ﾅｺﾞﾔｼ"}, {"京都市", "ｷｮｳﾄｼ"},
        {"大阪市", "ｵｵｻｶｼ"},     {"堺市", "ｻｶｲｼ"},      {"神戸市", "ｺｳﾍﾞｼ"},
        {"岡山市", "ｵｶﾔﾏｼ"},     {"広島市", "ﾋﾛｼﾏｼ"},   {"北九州市", "ｷﾀｷｭｳｼｭｳｼ"},
        {"福岡市", "ﾌｸｵｶｼ"},     {"熊本市", "ｸﾏﾓﾄｼ"},   {"北群馬郡", "ｷﾀｸﾞﾝﾏｸﾞﾝ"}};
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [kanji, kana] : utf8) out.emplace_back(Sj(kanji), Sj(kana));
    return out;
  }();
  return known;
}

}  // namespace

std::vector<std::string_view> SjisCharacters(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < text.size();) {
    const bool lead = IsLeadByte(static_cast<unsigned char>(text[i]));
    const std::size_t width = lead && i + 1 < text.size() ? 2 : 1;
    chars.push_back(text.substr(i, width));
    i += width;
  }
  return chars;
}

namespace {

// A name of a municipality or 郡 (without its unit) as it is written:
// its own spelling where it has one, else its reading with its word joins.
std::string PlaceName(std::string_view kanji, std::string_view kana) {
  if (auto own = OwnSpelling(kanji, kana)) return *own;
  return Capitalized(RomanizeWord(kanji, kana));
}

// The kanji of a unit's name: `kanji` without its last character (the unit).
std::string_view WithoutUnit(std::string_view kanji) {
  const auto chars = SjisCharacters(kanji);
  return chars.empty() ? kanji : kanji.substr(0, kanji.size() - chars.back().size());
}

// A unit's name read from `kana`, which must end in one of its readings and
// hold more than it: "Karuizawa-machi". `kanji` is the unit as written
// (軽井沢町).
std::optional<std::string> UnitName(std::string_view kanji, std::string_view kana,
                                    const UnitWord& unit) {
  for (const auto& [reading, word] : unit.readings) {
    if (kana.size() > reading.size() && EndsWith(kana, reading)) {
      return PlaceName(WithoutUnit(kanji), kana.substr(0, kana.size() - reading.size())) + "-" +
             word;
    }
  }
  return std::nullopt;
}

// An island before its village or town, written X島X村 and read with ｼﾏ or
// ｼﾞﾏ (三宅島三宅村 ﾐﾔｹｼﾞﾏﾐﾔｹﾑﾗ): the bytes of the island's kanji and reading.
std::optional<std::pair<std::size_t, std::size_t>> IslandSplit(std::string_view city,
                                                               std::string_view kana) {
  static const std::string kIsland = Sj("島");
  static const std::string kShima[] = {Sj("ｼﾏ"), Sj("ｼﾞﾏ")};
  const std::string_view name = WithoutUnit(city);
  const std::size_t island = name.find(kIsland);
  if (island == std::string_view::npos || island == 0) return std::nullopt;
  const std::size_t village = island + kIsland.size();
  if (name.substr(0, island) != name.substr(village)) return std::nullopt;
  // The reading: R + ｼﾏ/ｼﾞﾏ + R + the unit's reading.
  for (std::size_t cut = 1; cut < kana.size(); ++cut) {
    for (const std::string& shima : kShima) {
      const std::string_view head = kana.substr(0, cut);
      if (!head.ends_with(shima)) continue;
      const std::string_view stem = head.substr(0, head.size() - shima.size());
      if (!stem.empty() && kana.substr(cut).starts_with(stem)) return std::pair{village, cut};
    }
  }
  return std::nullopt;
}

struct MunicipalityUnits {
  std::vector<std::string> words;  // from the smallest
  std::string remark;              // UTF-8
};

MunicipalityUnits Municipality(std::string_view city, std::string_view kana) {
  MunicipalityUnits result;
  if (city.empty() && kana.empty()) return result;
  const auto chars = SjisCharacters(city);
  const UnitWord* last = chars.empty() ? nullptr : UnitOf(chars.back());
  // Where the kanji split into two units: X郡Y町, X郡Y村, X市Y区.
  std::size_t split = 0;  // bytes of the first unit, 0 for one unit
  const UnitWord* first = nullptr;
  const std::vector<UnitWord>& units = UnitWords();  // 郡 市 区 町 村
  if (last == &units[2] || last == &units[3] || last == &units[4]) {
    const std::string& first_unit = last == &units[2] ? units[1].kanji : units[0].kanji;
    std::size_t bytes = chars.empty() ? 0 : chars[0].size();
    for (std::size_t i = 1; i + 2 < chars.size(); ++i) {
      bytes += chars[i].size();
      if (chars[i] == first_unit) {
        split = bytes;
        first = UnitOf(first_unit);
        break;
      }
    }
  }
  const auto whole = [&](const char* remark) {
    result.words = {Capitalized(HepburnKana(kana))};
    result.remark = remark;
    return result;
  };
  constexpr const char* kUnitsDisagree = "読みと漢字で市区町村の単位が一致しません";
  if (!last) return whole(kUnitsDisagree);
  if (!first) {
    // An island before its village: the village, then the island.
    if (auto island = IslandSplit(city, kana)) {
      auto name = UnitName(city.substr(island->first), kana.substr(island->second), *last);
      if (name) {
        const std::string_view island_kanji = city.substr(0, island->first);
        result.words = {*name,
                        Capitalized(RomanizeWord(island_kanji, kana.substr(0, island->second)))};
        return result;
      }
    }
    auto name = UnitName(city, kana, *last);
    if (!name) return whole(kUnitsDisagree);
    result.words = {*name};
    return result;
  }
  // Two units: where does the reading of the first end?
  std::vector<std::size_t> cuts;
  const std::string_view first_kanji = city.substr(0, split);
  const std::string_view last_kanji = city.substr(split);
  for (const auto& [kanji, reading] : KnownReadings()) {
    if (kanji == first_kanji && kana.starts_with(reading)) cuts.push_back(reading.size());
  }
  if (cuts.empty()) {
    for (std::size_t cut = 1; cut < kana.size(); ++cut) {
      if (UnitName(first_kanji, kana.substr(0, cut), *first) &&
          UnitName(last_kanji, kana.substr(cut), *last)) {
        cuts.push_back(cut);
      }
    }
  }
  if (cuts.size() == 1) {
    auto outer = UnitName(first_kanji, kana.substr(0, cuts[0]), *first);
    auto inner = UnitName(last_kanji, kana.substr(cuts[0]), *last);
    if (outer && inner) {
      result.words = {*inner, *outer};
      return result;
    }
  }
  if (cuts.empty()) return whole(kUnitsDisagree);
  return whole("市区町村の読みの区切りが一つに決まりません");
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

std::string HyphenatedPostalCode(std::string_view code) {
  if (code.size() != 7) return std::string(code);
  for (char c : code) {
    if (c < '0' || c > '9') return std::string(code);
  }
  return std::string(code.substr(0, 3)) + "-" + std::string(code.substr(3));
}

RomanizedAddress RomanizeAddress(const AddressParts& parts) {
  RomanizedAddress result;
  std::vector<std::string> remarks;
  std::vector<std::string> words;
  if (!parts.town_kana.empty()) {
    static const std::string kFloorUnknown = Sj("階層不明）");
    const std::string floor = FloorOfNote(parts.note);
    const bool building = !floor.empty() || parts.note.ends_with(kFloorUnknown);
    std::string town = RomanizeTown(parts.town, parts.town_kana, building);
    if (!floor.empty()) town += " " + floor;
    words.push_back(std::move(town));
  }
  MunicipalityUnits municipality = Municipality(parts.city, parts.city_kana);
  for (std::string& word : municipality.words) words.push_back(std::move(word));
  if (!municipality.remark.empty()) remarks.push_back(municipality.remark);

  // The prefecture by its own name; without 都, 府 or 県 from its reading
  // where the list holds a name that is none of the 47.
  std::string prefecture;
  if (!parts.prefecture.empty() || !parts.prefecture_kana.empty()) {
    const auto chars = SjisCharacters(parts.prefecture);
    const std::string_view last = chars.empty() ? std::string_view() : chars.back();
    static const std::pair<std::string, std::string> kSuffixes[] = {
        {Sj("都"), Sj("ﾄ")}, {Sj("府"), Sj("ﾌ")}, {Sj("県"), Sj("ｹﾝ")}, {Sj("道"), ""}};
    std::optional<std::string> suffix;
    for (const auto& [kanji, kana] : kSuffixes) {
      if (last == kanji) suffix = kana;
    }
    std::string_view name = parts.prefecture_kana;
    if (!suffix || name.size() <= suffix->size() || !EndsWith(name, *suffix)) {
      remarks.emplace_back("読みと漢字で都道府県の単位が一致しません");
    } else {
      name.remove_suffix(suffix->size());
    }
    const std::optional<std::string> own = PrefectureName(parts.prefecture);
    prefecture = own ? *own : Capitalized(HepburnKana(name));
  }
  const std::string code = HyphenatedPostalCode(parts.postal_code);
  std::string last_word = prefecture;
  if (!code.empty()) last_word += (last_word.empty() ? "" : " ") + code;
  if (!last_word.empty()) words.push_back(last_word);

  for (const std::string& word : words) {
    if (word.empty()) continue;
    if (!result.text.empty()) result.text += ", ";
    result.text += word;
  }
  std::string remark;
  for (const std::string& r : remarks) remark += (remark.empty() ? "" : "、") + r;
  result.remark = Sj(remark);
  return result;
}

}  // namespace novark::address
