// Records and areas as JSON objects, for novark-cli's --json output.
//
// One object per record or area, UTF-8 (converted from the record file's
// Shift-JIS; a byte that is not Shift-JIS becomes U+FFFD), keys in this
// order:
//   kind               "area" (a business office's object: cli/office_text.h)
//   postal_code        "1540001", as the list writes it
//   prefecture, city   kanji
//   town               the town's name alone; "" for the list's special texts
//   note               the parenthesised tail or special text, and any remark
//                      on the readings ("" when none)
//   kana               {"prefecture", "city", "town"}: the readings (half-width
//                      katakana); "town" is the reading of the name alone
//   romaji             {"prefecture", "city", "town"}: the record file's romaji
//                      fields (fields 16 to 18); "town" is the romaji of the
//                      name alone, the same span as kana.town
//   romanized_address  "Ikejiri, Setagaya-ku, Tokyo 154-0001"
//   record             code: the record number of the area's first line;
//                      find and list: the record found or listed
// A record found or listed by itself (find, list) is shown with its area: a
// line of a split town gives the whole town (postal_lookup.h).
// Objects are written one per line (JSON Lines); a single object is a JSON
// document by itself. The fields are read by the one reader of a record line
// (format/record_line.h), as the text output reads them.
//
// JSON output is JSON, always. A record line of fewer than nine fields (no
// line of the list: a file made or cut by hand) is written with the fields it
// has and "" for the others ("town", "note" and "romanized_address" among
// them), and its record number, as the text output shows the same line with
// the fields it has.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "address/postal_area.h"

namespace novark::cli {

nlohmann::ordered_json AreaJson(const address::PostalArea& area);

// JsonLine(AreaJson(area)), with `input` (UTF-8) first when given, written
// straight into text: the same bytes, without building the object, for the
// many areas of a batch.
std::string AreaJsonLine(const address::PostalArea& area, const std::string* input = nullptr);

// The area of a record found or listed, with that record's number.
nlohmann::ordered_json RecordJson(const address::PostalArea& area, long record);

// A record line that gives no area (fewer than nine fields), with its record
// number: the fields it has and "" for the others. Its line end, if any, is
// left out.
nlohmann::ordered_json ShortLineJson(std::string_view record_line, long record);

// The object on one line, without the line end; no control byte or DEL
// stands in it unescaped.
std::string JsonLine(const nlohmann::ordered_json& object);

// The same objects as tab-separated values, for spreadsheets (--tsv): a
// header line of column names, then one line per object. The columns are
// the JSON keys, a nested object's as KEY_SUBKEY (kana_town); an array's
// items are joined by " / "; a key an object lacks is an empty cell. In a
// value, backslash, tab, CR and LF are written \\, \t, \r and \n, and every
// other control byte and DEL as \xHH, so a line is always one record.
std::vector<std::string> TsvColumns(const nlohmann::ordered_json& object);
std::string TsvHeader(const std::vector<std::string>& columns);
std::string TsvLine(const nlohmann::ordered_json& object, const std::vector<std::string>& columns);

}  // namespace novark::cli
