#include "cli/office_text.h"

#include <cstdio>

#include "address/romanized_address.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "common/sjis.h"

namespace novark::cli {
namespace {

constexpr std::string_view kNoRomaji = "なし (町域がレコードファイルにありません)";

void Line(std::string_view label, const std::string& value) {
  PrintDataLine(std::string(label) + ":" + (value.empty() ? "" : " ") + value);
}

std::string U8(const std::string& sjis_text) {
  return sjis::ToUtf8(sjis_text);
}

}  // namespace

void PrintOffice(const address::BusinessOffice& office) {
  PrintDataLine("〒" + address::HyphenatedPostalCode(office.postal_code) + " " +
                U8(office.prefecture) + " " + U8(office.city));
  Line("事業所名", U8(office.name));
  Line("読み", U8(office.name_kana));
  Line("住所", U8(office.prefecture + office.city + office.town + office.street));
  Line("種別", std::string(address::OfficeKindName(office)));
  Line("取扱局", U8(office.post_office));
  Line("ローマ字住所", office.found ? office.address_romaji : std::string(kNoRomaji));
}

nlohmann::ordered_json OfficeJson(const address::BusinessOffice& office) {
  nlohmann::ordered_json object;
  object["kind"] = office.po_box ? "po_box" : "office";
  object["postal_code"] = office.postal_code;
  object["name"] = U8(office.name);
  object["name_kana"] = U8(office.name_kana);
  object["prefecture"] = U8(office.prefecture);
  object["city"] = U8(office.city);
  object["town"] = U8(office.town);
  object["street"] = U8(office.street);
  object["post_office"] = U8(office.post_office);
  object["romanized_town"] = office.town_romaji;
  object["romanized_address"] = office.address_romaji;
  object["found"] = office.found;
  return object;
}

std::size_t PrintOfficesOfCode(const std::string& record_file, std::string_view code, bool json) {
  const std::vector<address::BusinessOffice> offices =
      address::FindOfficesBeside(record_file, code);
  bool first = true;
  for (const address::BusinessOffice& office : offices) {
    if (json) {
      std::printf("%s\n", JsonLine(OfficeJson(office)).c_str());
    } else {
      if (!first) std::printf("\n");
      PrintOffice(office);
    }
    first = false;
  }
  return offices.size();
}

}  // namespace novark::cli
