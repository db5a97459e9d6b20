// A whole Japanese address as people write it, read into its area and the
// parts after the area: block numbers, building, floor and room.
//
// ReadAddress takes one address (Shift-JIS, one line, at most 1024 bytes:
// a longer text is refused unread) and the areas of the record file
// (area_index.h), and reads, in this order:
//   1. an optional postal code at the start: 〒 or 郵便番号 before it, and the
//      seven digits written 1000001, 100-0001 or full-width, any hyphen;
//   2. an optional prefecture (東京都); without one, the municipality must be
//      one that the rest of the address makes unique (港区芝公園 is 東京都's
//      港区: 名古屋市港区 and 大阪市港区 have no 芝公園);
//   3. the municipality, by its whole name or a part people write alone
//      (軽井沢町 for 北佐久郡軽井沢町, 中央区 for 札幌市中央区; area_index.h);
//   4. the town, the longest name of a town of that municipality that the
//      address goes on with; in Kyoto a street designation before it
//      (…通…上る, 下る, 東入, 西入; ル for る) is read as well;
//   5. the rest: the block numbers (丁目, 番地, 番, 号, の, 地割, 条, 線 and
//      hyphens of every width; digits half- or full-width, or kanji numerals:
//      四丁目2番8号 is 4-2-8), then the building and at its end the floor
//      (12階, 2F, 地下1階, B1F) and the room (101号室, #101, or a number of
//      three or more digits, or any number after a blank).
// Blanks (half- and full-width) between the parts are passed over. Each name
// is compared as typed first; only when no name matches as typed is it
// compared with the spellings folded (spelling_variants.h), and a warning
// then says which spelling of the list was read.
//
// The area: the areas of the town that the note of each admits (notes.h:
// 丁目 and 番地 ranges, the floors of a building, a place named in the note,
// Kyoto street designations, その他 for the rest). When they share one
// postal code, that is the address's code; when they do not, the address is
// ambiguous and the candidates are listed, never one of them guessed. A
// postal code given in the address chooses any area of the town whose note
// does not refuse the address (〒100-6012 東京都千代田区霞が関霞が関ビル is the
// 12th floor); when it is none of them, a warning names both codes and the
// address's own code is taken. An address without a municipality but with a
// code is read within the code's areas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "address/address_rest.h"
#include "address/area_index.h"

namespace novark::address {

struct ReadAddressResult {
  enum class Outcome {
    kFound,      // one postal code: `areas` its areas (at least one)
    kAmbiguous,  // several codes: `areas` the candidates, `error` says so
    kNotFound,   // `error` names the part that was not found
  };
  Outcome outcome = Outcome::kNotFound;
  std::vector<AreaIndex::AreaId> areas;
  std::string postal_code;  // 7 digits (kFound)
  std::string typed_code;   // 7 digits, when the address gave one

  // What was read after the area (Shift-JIS, blanks at the ends trimmed).
  std::vector<BlockNumber> numbers;
  std::string building;
  std::string floor;  // "12", "B1" (basement)
  std::string room;   // "101"
  // Where the address named a building the list has areas of (霞が関ビル of
  // 霞が関), the town the building stands in; empty otherwise.
  std::string building_town;
  std::string designation;  // a Kyoto street designation, as typed

  // Shift-JIS texts for the user.
  std::vector<std::string> warnings;
  std::string error;

  // "4-2-8": the numbers joined by hyphens.
  std::string Block() const;
};

ReadAddressResult ReadAddress(const AreaIndex& index, std::string_view address);

// Whether `text` (Shift-JIS) begins as only a whole address begins: with a
// postal code, a prefecture, or the name of a municipality (as typed or
// folded). The rest of an address after its town (2-3-1 メゾン奥沢) does not.
bool BeginsAsWholeAddress(const AreaIndex& index, std::string_view text);

// The postal code at the start of `text` (after blanks), with an optional 〒
// or 郵便番号 before it: its 7 digits, and in `rest` what follows it; empty
// when the text starts with none.
std::string LeadingPostalCode(std::string_view text, std::string_view* rest);

}  // namespace novark::address
