// An address found in the list, written for mail and forms abroad.
#include "address/english_address.h"

#include <cctype>
#include <optional>

#include "address/address_texts.h"
#include "address/foreign_words.h"
#include "address/romanized_address.h"
#include "address/town_words.h"
#include "common/full_width.h"
#include "common/kana.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"

namespace novark::address {
namespace {

std::string Sj(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

enum class Script { kKana, kLatin, kBlank, kKanji };

unsigned Code(std::string_view c) {
  return c.size() == 2 ? (static_cast<unsigned char>(c[0]) << 8) | static_cast<unsigned char>(c[1])
                       : static_cast<unsigned char>(c[0]);
}

Script ScriptOf(std::string_view c) {
  const unsigned code = Code(c);
  if (c.size() == 1) {
    if (code >= 0xA6 && code <= 0xDF) return Script::kKana;  // half-width katakana
    if (std::isalnum(static_cast<int>(code))) return Script::kLatin;
    return Script::kBlank;  // blanks and ASCII signs part words
  }
  if (kana::KatakanaOfShiftJis(code) != 0 || code == 0x815B) {  // hiragana, katakana, ー
    return Script::kKana;
  }
  if ((code >= 0x824F && code <= 0x8258) || (code >= 0x8260 && code <= 0x8279) ||
      (code >= 0x8281 && code <= 0x829A)) {  // full-width digits and letters
    return Script::kLatin;
  }
  if (code >= 0x8140 && code <= 0x81FF) return Script::kBlank;  // signs: ・ 、 － …
  return Script::kKanji;
}

std::string Capitalized(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string HalfWidth(std::string_view sjis) {
  std::string out(sjis.size(), '\0');
  out.resize(novark::ToHalfWidth(sjis, out.data()));
  return out;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

}  // namespace

std::string RomanizedBuildingName(const AreaIndex& index, std::string_view name,
                                  std::vector<std::string>* unread) {
  const std::vector<std::string_view> chars = SjisCharacters(name);
  std::vector<std::string> words;
  std::string unread_run;
  auto end_unread = [&] {
    if (unread_run.empty()) return;
    words.push_back(unread_run);
    if (unread) unread->push_back(unread_run);
    unread_run.clear();
  };
  constexpr std::size_t kLongestName = 12;
  static const std::string kOrdinal = Sj("第");
  for (std::size_t i = 0; i < chars.size();) {
    const Script script = ScriptOf(chars[i]);
    // 第3 as No.3.
    if (chars[i] == kOrdinal && i + 1 < chars.size()) {
      std::string digits;
      std::size_t end = i + 1;
      while (end < chars.size()) {
        const std::string half = HalfWidth(chars[end]);
        if (half.size() != 1 || half[0] < '0' || half[0] > '9') break;
        digits += half;
        ++end;
      }
      if (!digits.empty()) {
        end_unread();
        words.push_back("No." + digits);
        i = end;
        continue;
      }
    }
    // A town's name of the list, read as the list reads it.
    if (script == Script::kKanji || script == Script::kKana) {
      std::size_t found = 0;
      std::string_view reading;
      // Names of two characters or more: a single kanji has too many readings.
      for (std::size_t n = std::min(kLongestName, chars.size() - i); n > 1 && found == 0; --n) {
        std::string candidate;
        bool kanji = false;
        for (std::size_t k = i; k < i + n; ++k) {
          candidate += chars[k];
          kanji = kanji || ScriptOf(chars[k]) == Script::kKanji;
        }
        if (!kanji) continue;
        reading = index.ReadingOfPlace(candidate);
        if (!reading.empty()) found = n;
      }
      if (found > 0) {
        end_unread();
        std::string kanji;
        for (std::size_t k = i; k < i + found; ++k) kanji += chars[k];
        words.push_back(RomanizeTown(kanji, reading));
        i += found;
        continue;
      }
    }
    if (script == Script::kKanji) {
      unread_run += chars[i++];
      continue;
    }
    end_unread();
    std::size_t end = i;
    std::string run;
    while (end < chars.size() && ScriptOf(chars[end]) == script) run += chars[end++];
    if (script == Script::kKana) {
      // English loanwords (ビル Building, タワー Tower), else Hepburn.
      std::optional<std::vector<std::string>> loanwords = LoanwordWords(run);
      if (loanwords) {
        words.insert(words.end(), loanwords->begin(), loanwords->end());
      } else {
        words.push_back(Capitalized(HepburnKana(HalfWidth(run))));
      }
    } else if (script == Script::kLatin) {
      words.push_back(HalfWidth(run));
    }
    i = end;
  }
  end_unread();
  return Joined(words, " ");
}

EnglishAddress MakeEnglishAddress(const AreaIndex& index, const ReadAddressResult& found) {
  EnglishAddress english;
  if (found.areas.empty()) return english;
  // Its romanized address is no part of the English one, which is written
  // below from the parts.
  const PostalArea area = index.Area(found.areas.front(), false);
  const std::string code = HyphenatedPostalCode(area.postal_code);

  // The town: the area's, or for a building of the list the town it stands
  // in, and the building by the list's reading.
  std::string town = RomanizeTown(area.town, area.town_kana);
  std::string listed_building;
  if (!found.building_town.empty()) {
    const auto base =
        index.AreasOfTown(index.MunicipalityOf(found.areas.front()), found.building_town);
    if (!base.empty()) {
      const std::string_view base_kana = index.TownKana(base.front());
      town = RomanizeTown(found.building_town, base_kana);
      if (std::string_view(area.town).starts_with(found.building_town) &&
          std::string_view(area.town_kana).starts_with(base_kana)) {
        listed_building = RomanizeTown(area.town.substr(found.building_town.size()),
                                       area.town_kana.substr(base_kana.size()));
      }
    }
  }
  const std::string without_town =
      RomanizeAddress(
          {area.postal_code, area.prefecture, area.prefecture_kana, area.city, area.city_kana, {}})
          .text;
  english.prefecture =
      RomanizeAddress({{}, area.prefecture, area.prefecture_kana, {}, {}, {}}).text;
  const std::string tail = english.prefecture + (english.prefecture.empty() ? "" : " ") + code;
  if (without_town.size() > tail.size() + 2 && without_town.ends_with(", " + tail)) {
    english.city = without_town.substr(0, without_town.size() - tail.size() - 2);
  }
  english.postal_code = code;
  english.country = "Japan";

  // A 丁目 alone follows its town (Ginza 4-chome); block numbers go before it.
  if (found.numbers.size() == 1 && found.numbers[0].unit == NumberUnit::kChome) {
    english.address_line1 = Joined({town, std::to_string(found.numbers[0].value) + "-chome"}, " ");
  } else {
    english.address_line1 = Joined({found.Block(), town}, " ");
  }

  std::vector<std::string> unread;
  std::string building = listed_building;
  if (building.empty() && !found.building.empty()) {
    building = RomanizedBuildingName(index, found.building, &unread);
  }
  std::string floor = found.floor.empty() ? "" : found.floor + "F";
  std::string room = found.room;
  if (building.empty() && floor.empty() && !room.empty()) room = "Room " + room;
  english.address_line2 = Joined({building, floor, room}, " ");
  for (const std::string& kanji : unread) {
    english.warnings.push_back(Sj(texts::kUnreadKanji) + kanji);
  }
  if (!found.designation.empty()) {
    english.warnings.push_back(Sj(texts::kDesignationLeftOut) + found.designation);
  }
  english.line = Joined(
      {english.address_line2, english.address_line1, english.city, tail, english.country}, ", ");
  return english;
}

}  // namespace novark::address
