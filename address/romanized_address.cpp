// The address for mail from abroad, made of the Hepburn of the list's
// readings (hepburn.h).
#include "address/romanized_address.h"

#include <cctype>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "address/place_names.h"
#include "address/town_words.h"
#include "address/word_joins.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"

namespace novark::address {
namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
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

std::string HyphenatedPostalCode(std::string_view code) {
  if (code.size() != 7) return std::string(code);
  for (char c : code) {
    if (c < '0' || c > '9') return std::string(code);
  }
  return std::string(code.substr(0, 3)) + "-" + std::string(code.substr(3));
}

// Municipality, remembered: the list has under 2,000 municipalities, and a
// batch romanizes each many times over. Per thread, so callers share nothing.
const MunicipalityUnits& KnownMunicipality(std::string_view city, std::string_view kana) {
  thread_local std::unordered_map<std::string, MunicipalityUnits> known;
  constexpr std::size_t kMostKept = 4096;  // a crafted file of many more is romanized anew
  std::string key;
  key.reserve(city.size() + 1 + kana.size());
  key.append(city).append(1, '\n').append(kana);  // no field holds a line feed
  if (auto it = known.find(key); it != known.end()) return it->second;
  if (known.size() >= kMostKept) known.clear();
  return known.emplace(std::move(key), Municipality(city, kana)).first->second;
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
  const MunicipalityUnits& municipality = KnownMunicipality(parts.city, parts.city_kana);
  for (const std::string& word : municipality.words) words.push_back(word);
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
