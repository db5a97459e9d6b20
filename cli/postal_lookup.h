// The record lines of one postal code, read from a record file.
//
// Reads the file line by line from its start, as the record file's grammar
// has it (docs/record-format.md): CR LF line ends, the end mark 0x1A ends
// the lines. A line belongs to the code when its field 3 is the code in
// quotes. Lines are numbered from 1 as the viewer numbers its records.
#pragma once

#include <istream>
#include <string_view>
#include <vector>

#include "viewer/core/postal_area.h"

namespace novark::cli {

// Every line of `in` whose postal code (7 digits) is `code`, in file order,
// with its record number; empty when there is none. The caller tells a read
// error by the stream's state (badbit).
std::vector<viewer::NumberedLine> FindPostalCodeLines(std::istream& in, std::string_view code);

}  // namespace novark::cli
