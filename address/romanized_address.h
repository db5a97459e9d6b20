// The address of an area written for mail from abroad: town, municipality
// units from the smallest, prefecture, postal code, separated by ", ":
//
//   154-0001 東京都 世田谷区 池尻
//            Ikejiri, Setagaya-ku, Tokyo 154-0001
//   389-0111 長野県 北佐久郡軽井沢町 長倉
//            Nagakura, Karuizawa-machi, Kitasaku-gun, Nagano 389-0111
//   060-0000 北海道 札幌市中央区 (no town of its own)
//            Chuo-ku, Sapporo-shi, Hokkaido 060-0000
//
// Every word comes from the list's readings (half-width katakana, Shift-JIS),
// spelled in Hepburn as passports spell names (HepburnKana, hepburn.h). The
// kanji only say where the municipality field splits into units and which
// unit each is: 郡 -gun, 市 -shi, 区 -ku, 町 -cho or -machi and 村 -son or -mura as
// the reading ends (ﾁｮｳ/ﾏﾁ, ｿﾝ/ﾑﾗ). The prefecture is written without 都, 府
// or 県 (ﾄｳｷｮｳﾄ Tokyo, ｷｮｳﾄﾌ Kyoto); 北海道 is Hokkaido.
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
// them (Shift-JIS). `town_kana` is the reading of the town's name alone,
// without its note, and empty when the area has no town of its own.
struct AddressParts {
  std::string_view postal_code;  // 7 digits; written 154-0001
  std::string_view prefecture;
  std::string_view prefecture_kana;
  std::string_view city;
  std::string_view city_kana;
  std::string_view town_kana;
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
