// The English form of an address that ReadAddress found, in the order used
// for mail and forms abroad: building and room, block numbers and town,
// ward/city/郡, prefecture with the postal code, Japan.
//
//   東京都世田谷区奥沢2-3-1 メゾン奥沢201
//   line           Mezon Okusawa 201, 2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan
//   address_line1  2-3-1 Okusawa
//   address_line2  Mezon Okusawa 201
//   city           Setagaya-ku            (Chuo-ku, Sapporo-shi; Karuizawa-machi, Kitasaku-gun)
//   prefecture     Tokyo
//   postal_code    158-0083
//   country        Japan
//
// The town, the municipality and the prefecture are those of the area's
// romanized address (romanized_address.h): the town's words as RomanizeTown
// writes them (town_words.h: Kita 1-jo Nishi), the municipality and the
// prefecture cut from the address of the municipality alone. A building the
// list has areas of (霞が関ビル) is written from the list's reading, with the
// town it stands in as the town. Any other building name is written word by
// word: katakana with English loanwords as English words (LoanwordWords:
// ビル Building, タワー Tower, ハイツ Heights), the rest of the kana in Hepburn
// (HepburnKana), Latin letters and digits as they are (full-width ones
// half-width), 第3 as No.3, and kanji by the reading of a place of that name,
// two characters or more (AreaIndex::ReadingOfPlace: a town the list reads so
// nearly everywhere, a prefecture, a municipality); kanji that no reading fits
// are kept as they are, and a warning names them. The floor follows the
// building as 12F (B1F for the basement), then the room; without a building
// the room is written "Room 101".
//
// The block numbers stand before the town (4-2-8 Shibakoen); a 丁目 written
// alone follows it (Ginza 4-chome).
#pragma once

#include <string>
#include <vector>

#include "address/address_parser.h"
#include "address/area_index.h"

namespace novark::address {

struct EnglishAddress {
  // Printable ASCII, but for kanji kept from a building name (Shift-JIS).
  std::string line;
  std::string address_line1, address_line2;
  std::string city, prefecture, postal_code, country;
  std::vector<std::string> warnings;  // Shift-JIS
};

// The English form of `found` (outcome kFound), from its first area.
EnglishAddress MakeEnglishAddress(const AreaIndex& index, const ReadAddressResult& found);

// A building name (Shift-JIS) written in Latin letters as above; the kanji
// that could not be read are added to `unread` (Shift-JIS, one run each).
std::string RomanizedBuildingName(const AreaIndex& index, std::string_view name,
                                  std::vector<std::string>* unread);

}  // namespace novark::address
