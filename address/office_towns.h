// The towns of the business-office list romanized from the record file: the
// OfficeTowns that novarkgen and `novark-cli convert` give a business-office
// run (converter/core/office_line.h).
//
// An office's address (prefecture, municipality, town and street part, as
// the list writes them) is read as a whole address (address_parser.h) into
// the areas of the record file, spellings folded where needed. The office is
// found only where the area read is of the office's own municipality and
// town (compared as written, then folded): a town the record file lacks is
// never taken for a shorter one that it holds. Where several areas of that
// town have different codes, the town is still the same town: its first
// area is taken for the romaji, which is the town's own. Where the street
// part is not read, the address is written without its numbers.
//
// The romanized address is the English address (english_address.h) without
// building and country: block numbers and town, municipality, prefecture
// and the office's own postal code ("6-1-2 Kita 1-jo Nishi, Chuo-ku,
// Sapporo-shi, Hokkaido 060-8621"). Buildings are not romanized: an
// office's mail is addressed by its name.
#pragma once

#include <string>

#include "address/area_index.h"
#include "converter/core/office_line.h"

namespace novark::address {

converter::OfficeRomaji RomanizeOffice(const AreaIndex& index,
                                       const converter::OfficeFields& office);

class RecordFileOfficeTowns final : public converter::OfficeTowns {
 public:
  // Reads the record file into its areas; one that does not open or read
  // whole leaves every office unfound.
  void Prepare(const std::string& record_file) override;
  converter::OfficeRomaji Romanize(const converter::OfficeFields& office) override;

 private:
  AreaIndex index_;
  bool ready_ = false;
};

}  // namespace novark::address
