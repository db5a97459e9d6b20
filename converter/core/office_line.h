// One line of Japan Post's business-office list (JIGYOSYO.CSV) made into a
// line of the business record file NOVARKJ.CSV (docs/record-format.md).
//
// The list's line has 13 fields: the area code (5 digits), the office name's
// reading (half-width katakana, small kana written full-size: ｼﾔ for ｼｬ), the
// name, prefecture, municipality, town, the street part (番地・建物), the postal
// code (quoted, 7 digits), the old code, the post office, the kind (0 an
// office, 1 a PO box) and two flags. Fields are split at commas outside
// double quotes, so a name holding a comma stays one field.
//
// The record line keeps the list's texts as they are and adds what the list
// cannot say: the town and the whole address romanized, taken from the area
// the office lies in (OfficeTowns, given by the caller, which reads the
// record file). Where no area is found both stay empty and the last field
// says so (0); nothing is guessed from the kanji.
//
//   01101,"0608621","(ｶﾌﾞ) ﾆﾎﾝｹｲｻﾞｲｼﾝﾌﾞﾝｼﾔ ｻﾂﾎﾟﾛｼｼﾔ","株式会社　日本経済新聞社　札幌支社",
//   "北海道","札幌市中央区","北一条西","６丁目１－２アーバンネット札幌ビル２Ｆ","札幌中央",0,
//   "Kita 1-jo Nishi","6-1-2 Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8621",1
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace novark::converter {

// The values of one list line (Shift-JIS, quotes taken off).
struct OfficeFields {
  std::string_view area_code, name_kana, name, prefecture, city, town, street, postal_code,
      post_office, kind;
};

// The romanized town and address of an office; both empty when the area it
// lies in was not found.
struct OfficeRomaji {
  std::string town;
  std::string address;  // ends with the prefecture and the office's own code
};

// What finds the area an office lies in. Implemented above the core
// (address/office_towns.h), which reads the record file.
class OfficeTowns {
 public:
  virtual ~OfficeTowns() = default;
  // Before a run: the record file whose areas the offices are found in. A
  // record file that cannot be read leaves every office unfound.
  virtual void Prepare(const std::string& /*record_file*/) {}
  virtual OfficeRomaji Romanize(const OfficeFields& office) = 0;
};

// Finds no area: every office is written without romaji.
class NoOfficeTowns final : public OfficeTowns {
 public:
  OfficeRomaji Romanize(const OfficeFields&) override { return {}; }
};

// The list line's values; false when the line is not of the list's shape.
bool ReadOfficeFields(std::string_view line, OfficeFields* fields);

// The record line (without its line end) for `fields` and its romaji.
std::string MakeOfficeLine(const OfficeFields& fields, const OfficeRomaji& romaji);

}  // namespace novark::converter
