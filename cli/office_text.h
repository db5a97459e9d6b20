// novark-cli's words for the business offices of a postal code
// (address/business_offices.h): `code` prints them where the code has no
// area, `english` writes an office code's address.
//
// Text, one block per office, blocks apart by an empty line:
//
//   〒060-8621 北海道 札幌市中央区
//   事業所名: 株式会社　日本経済新聞社　札幌支社
//   読み: (ｶﾌﾞ) ﾆﾎﾝｹｲｻﾞｲｼﾝﾌﾞﾝｼﾔ ｻﾂﾎﾟﾛｼｼﾔ
//   住所: 北海道札幌市中央区北一条西６丁目１－２アーバンネット札幌ビル２Ｆ
//   種別: 大口事業所                                 (or 私書箱)
//   取扱局: 札幌中央
//   ローマ字住所: 6-1-2 Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8621
//
// (読み as the list writes it, small kana full-size.) Where the office's town
// was not found in the record file, ローマ字住所 says so instead of an
// address ("なし (町域がレコードファイルにありません)").
//
// JSON, one object per office and line, keys in this order: kind ("office"
// or "po_box"; an area's object has "area"), postal_code, name, name_kana,
// prefecture, city, town, street, post_office, romanized_town and
// romanized_address ("" when not found), found (whether they were).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "address/business_offices.h"

namespace novark::cli {

void PrintOffice(const address::BusinessOffice& office);
nlohmann::ordered_json OfficeJson(const address::BusinessOffice& office);

// Prints the offices of `code` (7 digits) from the business record file
// beside `record_file`, as text or JSON lines; returns how many there were
// (nothing printed for none).
std::size_t PrintOfficesOfCode(const std::string& record_file, std::string_view code, bool json);

}  // namespace novark::cli
