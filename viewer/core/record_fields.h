// The two parsers of a record line and what the viewer makes of their fields:
// the record panel's texts and the kanji listing's line.
//
// These two scans are the window's own, and no other part of the programs
// reads fields with them: everything else reads a record line through
// format/record_line.h. They stay apart because the window's behaviour is
// defined by them, byte for byte. The plain scan keeps a field's quotes (the
// panel shows "154-0001" in quotes) and stores the byte after a comma
// unlooked-at, so an empty unquoted field moves every later field one number
// down; the quote-aware scan crosses quotes in its own four steps, returns the
// count of bytes it passed (the kanji listing leaves it as the record number)
// and cuts each field to its sub-buffer. A line the converter writes reads
// the same through either of them and the one reader, quotes aside; on other
// lines they may differ, and the window shows what its scans read.
//
// Both scans end at the line feed or at the NUL, whichever comes first, also
// where a skip over a comma or quotes reaches one. So a line without a line
// feed (cut, or the last one without a line end) is parsed as far as it goes
// and never beyond, no field ever holds the line feed, and the count that
// ScanQuotedFields returns is the offset of the line feed. A field longer
// than its sub-buffer is cut to the capacity, at a character boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace novark::viewer {

// The six fields the viewer uses, as the last parser stored them, each
// NUL-terminated and cut to its capacity.
struct FieldBuffer {
  char AreaCodeText[10] = {};     // field 1
  char PostalCodeText[120] = {};  // field 3
  char PrefectureText[20] = {};   // field 7
  char CityText[40] = {};         // field 8
  char TownText[270] = {};        // field 9
  char BackLinkText[12] = {};     // field 19
};

// The plain scan (ShowRecord's): every byte of a kept field is stored, quotes
// included; the byte after a comma is stored without being looked at.
void ScanPlainFields(const char* line, FieldBuffer& fields);

// The quote-aware scan (ParseRecordFields'): the commas and the quotes that
// enclose a field are skipped. Returns the number of bytes before the line
// feed (or the NUL).
std::int32_t ScanQuotedFields(const char* line, FieldBuffer& fields);

// What the record panel shows of a record the plain scan parsed. Breaks a
// town text of 64 bytes or more once, before its 64th byte, in `fields` too
// (as the display does). Texts are Shift-JIS.
struct ShownRecord {
  std::string postal_code;  // Label6: the postal code with its hyphen
  std::string prefecture;   // Label7
  std::string city;         // Label8
  std::string town;         // Label9
  std::string position;     // Label10: "レコード位置＝ " and the record number
};
ShownRecord ShowFields(FieldBuffer& fields, std::int64_t record_number);

// A line of the kanji listing, "123-4567 都道府県 市区町村 町域", from the
// quote-aware scan's fields, formatted into `out` and cut to 255 bytes at a
// character boundary.
inline constexpr std::size_t kResultLineSize = 256;
std::string_view FormatListedLine(const FieldBuffer& fields, char (&out)[kResultLineSize]);

}  // namespace novark::viewer
