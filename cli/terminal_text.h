// Text from the record file on its way to a terminal.
//
// The record file copies fields 1 to 15 of KEN_ALL.CSV as they stand, so a
// crafted list can carry control bytes into it: ESC sequences that retitle a
// terminal, clear its screen or worse. novark-cli never writes such a byte
// from the data as it is: every C0 control byte (0x00 to 0x1F) and DEL
// (0x7F) is written as \xHH, whatever stdout is. Everything else, a
// backslash included, stays as it is, so ordinary records print unchanged.
#pragma once

#include <string>
#include <string_view>

namespace novark::cli {

// Writes the text, escaped, and a line feed to stdout.
void PrintDataLine(std::string_view utf8);

// The same on stderr, for a message that holds text from the input.
void PrintErrorLine(std::string_view utf8);

}  // namespace novark::cli
