// Where two postal-code lists differ, found in their texts before any area is
// read: from one month to the next nearly every line of the list stays as it
// was, so the change report (change_report.h) reads areas only where the two
// texts differ.
//
// A list's text is read as list_text.h reads it: lines ended by LF, the CR
// before an LF no part of a line, nothing from the first 0x1A on. Lines of
// the list and of the
// record file (the list's line followed by romaji and the back-link) may be
// mixed on either side. Two lines are alike when they agree up to their ninth
// comma: fields 1 to 9, all an area is made of (postal_area.h); the romaji,
// the back-link and the flags after field 9 do not count.
//
// DifferingRegions walks both texts side by side, comparing whole stretches
// at once while they agree; where they stop agreeing it looks up to
// kLookAhead lines ahead on each side for the nearest pair of alike lines,
// and goes on from there; the lines passed over are a differing region. Each
// region is then widened over the alike lines around it to lines where an
// area surely begins on both sides (a line whose postal code is not the one
// of the line before it, or next to a line of fewer than nine fields), so
// that a split town is never cut, and regions that meet are joined. Outside
// the regions the two texts hold the same areas, line for line.
//
// Time is a comparison of the bytes where the texts agree and a few line
// reads where they do not; memory is the regions and the texts' few blocks.
// Texts that differ everywhere give one region of both texts whole. A text
// whose read fails ends where it failed (ListText::failed says so).
#pragma once

#include <cstddef>
#include <vector>

#include "address/list_text.h"

namespace novark::address {

// Byte offsets of line starts, [begin, end) on each side.
struct DifferingRegion {
  std::size_t old_begin = 0;
  std::size_t old_end = 0;
  std::size_t new_begin = 0;
  std::size_t new_end = 0;
};

// How far the walk looks ahead on each side for lines alike again.
inline constexpr std::size_t kLookAhead = 16;

std::vector<DifferingRegion> DifferingRegions(ListText& old_text, ListText& new_text);

}  // namespace novark::address
