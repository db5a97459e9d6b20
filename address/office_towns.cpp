#include "address/office_towns.h"

#include "address/address_parser.h"
#include "address/english_address.h"
#include "address/romanized_address.h"
#include "address/town_words.h"
#include "common/spelling_variants.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a == b || spelling::FoldSpelling(a) == spelling::FoldSpelling(b);
}

// Whether the area read is the office's own: its municipality and town.
bool IsOfficeArea(const AreaIndex& index, AreaIndex::AreaId id,
                  const converter::OfficeFields& office) {
  const AreaIndex::Municipality& m = index.municipality(index.MunicipalityOf(id));
  return SameName(m.prefecture, office.prefecture) && SameName(m.city, office.city) &&
         SameName(index.Town(id), office.town);
}

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

}  // namespace

converter::OfficeRomaji RomanizeOffice(const AreaIndex& index,
                                       const converter::OfficeFields& office) {
  const std::string area_text =
      std::string(office.prefecture) + std::string(office.city) + std::string(office.town);
  auto usable = [&](const ReadAddressResult& r) {
    return r.outcome != ReadAddressResult::Outcome::kNotFound && !r.areas.empty() &&
           IsOfficeArea(index, r.areas.front(), office);
  };
  ReadAddressResult read = ReadAddress(index, area_text + std::string(office.street));
  if (!usable(read)) {
    read = ReadAddress(index, area_text);  // the street part not read: no numbers
    if (!usable(read)) return {};
    read.numbers.clear();
  }
  read.outcome = ReadAddressResult::Outcome::kFound;
  read.building.clear();
  read.building_town.clear();
  read.floor.clear();
  read.room.clear();
  const EnglishAddress english = MakeEnglishAddress(index, read);
  const PostalArea area = index.Area(read.areas.front());
  converter::OfficeRomaji romaji;
  romaji.town = RomanizeTown(area.town, area.town_kana);
  const std::string code = HyphenatedPostalCode(office.postal_code);
  romaji.address = Joined({english.address_line1, english.city,
                           english.prefecture.empty() ? code : english.prefecture + " " + code});
  // Text for mail abroad is ASCII; a part that is not is left out whole.
  for (char c : romaji.address) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '"') return {};
  }
  return romaji;
}

void RecordFileOfficeTowns::Prepare(const std::string& record_file) {
  ready_ = false;
  viewer::RecordCursor cursor;
  if (!cursor.Open(record_file)) return;
  index_ = BuildAreaIndex(cursor);
  ready_ = cursor.status().ok() && index_.complete();
}

converter::OfficeRomaji RecordFileOfficeTowns::Romanize(const converter::OfficeFields& office) {
  if (!ready_) return {};
  return RomanizeOffice(index_, office);
}

}  // namespace novark::address
