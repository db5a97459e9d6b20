// The record lines of one postal code, found by the record cursor.
//
// A line belongs to the code when the value of its field 3
// (format/record_line.h) is the code, no more and no less. Lines are numbered from 1 as the viewer
// numbers its records; the end mark ends the lines.
#pragma once

#include <string_view>
#include <vector>

#include "address/postal_area.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {

// Every record line of the cursor's file whose postal code (7 digits) is
// `code`, in file order, with its record number and without its line end;
// empty when there is none.
std::vector<NumberedLine> FindPostalCodeLines(viewer::RecordCursor& cursor, std::string_view code);

}  // namespace novark::address
