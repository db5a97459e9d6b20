// The address of an area written for mail from abroad: town, municipality
// units from the smallest, prefecture, postal code, separated by ", ":
//
//   154-0001 東京都 世田谷区 池尻
//            Ikejiri, Setagaya-ku, Tokyo 154-0001
//   389-0111 長野県 北佐久郡軽井沢町 長倉
//            Nagakura, Karuizawa-machi, Kitasaku-gun, Nagano 389-0111
//   060-0000 北海道 札幌市中央区 (no town of its own)
//            Chuo-ku, Sapporo-shi, Hokkaido 060-0000
//   100-7001 東京都 千代田区 丸の内ＪＰタワー（１階）
//            Marunouchi JP Tower 1F, Chiyoda-ku, Tokyo 100-7001
//
// Every word comes from the list's readings (half-width katakana, Shift-JIS),
// spelled in Hepburn as passports spell names (HepburnKana, hepburn.h); the
// kanji beside them say where the words are. The town's name is cut into words
// as town_words.h says (numbers, units, Latin letters, loanwords, former towns;
// a building code's floor after the building: "1F"), and inside every name two
// words that meet keep both their vowels (word_joins.h: 丸の内 Marunouchi, 豊岡
// Toyooka). The kanji of the municipality field say where it splits into
// units and which unit each is: 郡 -gun, 市 -shi, 区 -ku, 町 -cho or -machi
// and 村 -son or -mura as the reading ends (ﾁｮｳ/ﾏﾁ, ｿﾝ/ﾑﾗ). An island before
// its village or town (三宅島三宅村, 八丈島八丈町) is a unit of its own after
// it: "Miyake-mura, Miyakejima". The prefecture is written by its own English
// name, and so are the few municipalities and 郡 whose own spelling no rule
// gives (place_names.h): 群馬県 Gunma, 北群馬郡 Kitagunma-gun, 真岡市 Moka-shi.
//
// Nothing is guessed. Where the reading does not end in the reading of the
// kanji's unit, or where it can be cut into the kanji's units in more than
// one way and the name is not one of the few whose reading is known (the
// designated cities, 北群馬郡), that part is written from its whole reading
// without a unit word, and `remark` says so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "address/hepburn.h"

namespace novark::address {

// The fields of an area that its address is made of, as the list writes
// them (Shift-JIS). `town` and `town_kana` are the town's name alone and its
// reading, without the note, and empty when the area has no town of its own;
// `note` is the note (a building code's floor comes from it).
struct AddressParts {
  std::string_view postal_code;  // 7 digits; written 154-0001
  std::string_view prefecture;
  std::string_view prefecture_kana;
  std::string_view city;
  std::string_view city_kana;
  std::string_view town_kana;
  std::string_view town = {};
  std::string_view note = {};
};

struct RomanizedAddress {
  std::string text;    // printable ASCII
  std::string remark;  // Shift-JIS; empty when readings and kanji agree
};

RomanizedAddress RomanizeAddress(const AddressParts& parts);

// The characters of a Shift-JIS text, each one or two bytes (a lead byte at
// the very end stands alone).
std::vector<std::string_view> SjisCharacters(std::string_view text);

// "1540001" as "154-0001"; any other text as it is.
std::string HyphenatedPostalCode(std::string_view code);

}  // namespace novark::address
