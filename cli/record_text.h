// A record line as novark-cli find and list print it as text, its fields
// read by the one reader of a record line (format/record_line.h), as the
// JSON output reads them.
//
// Texts are the record file's Shift-JIS; the printers convert them and escape
// the control bytes (terminal_text.h). A field the line lacks is empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace novark::cli {

// find's record panel, as the window shows a record of the file: the postal
// code with a hyphen after its third digit, the prefecture, the city and the
// town, each in the quotes the file writes them in ("154-0001", "東京都"), the
// town on one line; then "レコード位置＝ " and the record number.
std::array<std::string, 5> PanelLines(std::string_view record_line, std::int64_t record);

// list's result line, as the window lists a record in the kanji mode:
// "154-0001 東京都 世田谷区 池尻", the postal code with a hyphen after its
// third byte (at the end of a shorter one).
std::string ListingLine(std::string_view record_line);

}  // namespace novark::cli
