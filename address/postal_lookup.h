// The record lines of one postal code, found by the record cursor, and the
// area of a record among them.
//
// A line belongs to the code when the value of its field 3
// (format/record_line.h) is the code, no more and no less. Lines are numbered
// from 1 as the viewer numbers its records; the end mark ends the lines.
//
// The lines of a postal code stand together in the record file, so the area
// of a record (the whole town of a line of a split town, postal_area.h) is
// read from the lines of its code right before and after it. A record found
// or listed by itself (novark-cli find and list, the window's copy of the
// address) gives its area this way, never the text of its one line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "address/postal_area.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {

// Every record line of the cursor's file whose postal code (7 digits) is
// `code`, in file order, with its record number and without its line end;
// empty when there is none.
std::vector<NumberedLine> FindPostalCodeLines(viewer::RecordCursor& cursor, std::string_view code);

// The area that holds record `record`, whose line starts at byte `start` of
// the cursor's file: the lines of its postal code around it grouped as
// GroupAreas groups them. Afterwards the cursor stands on that record.
// nullopt when no record line is read there. Where a code has more lines
// around the record than any town is split over (more than 1000 each way),
// the line is read as an area by itself.
std::optional<PostalArea> AreaAround(viewer::RecordCursor& cursor, std::int64_t record,
                                     std::int64_t start);

// Every record line of the cursor's file from the first, in file order,
// without its line end, with its record number: what the in-memory indexes
// are built from (area_index.h, code_index.h). A read that fails ends it;
// cursor.status() then says why, as it does when the file was rewritten in
// place during the read.
void ForEachRecordLine(viewer::RecordCursor& cursor,
                       const std::function<void(std::string_view line, long record)>& visit);

// The area of the record `cursor` stands on (AreaAround); nullopt when it
// stands on none.
std::optional<PostalArea> AreaAround(viewer::RecordCursor& cursor);

}  // namespace novark::address
