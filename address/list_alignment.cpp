// Where two lists' texts differ, widened to area boundaries.
#include "address/list_alignment.h"

#include <algorithm>
#include <array>
#include <string>

namespace novark::address {
namespace {

constexpr std::size_t kAddressFields = 9;

// What of a line decides its areas: its bytes up to the ninth comma, whether
// it has nine fields, and its postal code (field 3's value, as the change
// report reads values). Views into the line.
struct LineShape {
  std::string_view key;
  bool nine_fields = false;
  std::string_view code;
};

LineShape ShapeOf(std::string_view line) {
  LineShape shape;
  std::size_t commas = 0;
  std::size_t field_start = 0;
  for (std::size_t i = line.find(','); i != std::string_view::npos; i = line.find(',', i + 1)) {
    if (++commas == 2) field_start = i + 1;
    if (commas == 3) shape.code = line.substr(field_start, i - field_start);
    if (commas == kAddressFields) {
      shape.key = line.substr(0, i);
      shape.nine_fields = true;
      break;
    }
  }
  if (!shape.nine_fields) {
    shape.key = line;
    shape.nine_fields = commas + 1 >= kAddressFields;
    if (commas == 2) shape.code = line.substr(field_start);
  }
  if (!shape.code.empty() && shape.code.front() == '"') shape.code.remove_prefix(1);
  shape.code = shape.code.substr(0, shape.code.find('"'));
  return shape;
}

// A side of the walk: the text and a line buffer of its own.
struct Side {
  ListText& text;
  std::string scratch;

  LineShape ShapeAt(std::size_t at) { return ShapeOf(text.Line(at, scratch)); }
};

bool Alike(Side& a, std::size_t at_a, Side& b, std::size_t at_b) {
  return a.ShapeAt(at_a).key == b.ShapeAt(at_b).key;
}

// An area surely begins at a line whose line before has another postal code,
// or where either has fewer than nine fields (postal_area.h: only
// consecutive lines of one code join).
bool AreaBeginsAt(Side& side, std::size_t at) {
  if (at == 0) return true;
  const LineShape line = side.ShapeAt(at);
  const bool nine_fields = line.nine_fields;
  const std::string code(line.code);
  const LineShape before = side.ShapeAt(side.text.PreviousLine(at));
  return !nine_fields || !before.nine_fields || code != before.code;
}

// The walk: regions of lines that are not alike, in order, as found.
std::vector<DifferingRegion> RawRegions(Side& a, Side& b) {
  std::vector<DifferingRegion> regions;
  auto mark = [&regions](std::size_t ob, std::size_t oe, std::size_t nb, std::size_t ne) {
    if (!regions.empty() && regions.back().old_end == ob && regions.back().new_end == nb) {
      regions.back().old_end = oe;
      regions.back().new_end = ne;
    } else {
      regions.push_back({ob, oe, nb, ne});
    }
  };
  std::array<std::size_t, kLookAhead + 1> ao{};
  std::array<std::size_t, kLookAhead + 1> bo{};
  std::array<std::string, kLookAhead + 1> ak;
  std::array<std::string, kLookAhead + 1> bk;
  std::size_t o = 0;
  std::size_t n = 0;
  while (o < a.text.size() && n < b.text.size()) {
    const std::size_t same = a.text.CommonLength(o, b.text, n);
    if (o + same >= a.text.size() && n + same >= b.text.size()) {
      o = a.text.size();
      n = b.text.size();
      break;
    }
    // Back to the start of the line where the texts part: the same bytes
    // before it on both sides, so the same distance back.
    if (same > 0) {
      const std::size_t line = a.text.PreviousLine(o + same + 1);
      const std::size_t back = line > o ? line - o : 0;
      o += back;
      n += back;
    }
    if (o >= a.text.size() || n >= b.text.size()) break;
    if (Alike(a, o, b, n)) {
      o = a.text.NextLine(o);
      n = b.text.NextLine(n);
      continue;
    }
    // The next lines of each side, and the nearest pair of alike ones.
    ao[0] = o;
    bo[0] = n;
    for (std::size_t i = 0; i <= kLookAhead; ++i) {
      if (i > 0) {
        ao[i] = ao[i - 1] < a.text.size() ? a.text.NextLine(ao[i - 1]) : a.text.size();
        bo[i] = bo[i - 1] < b.text.size() ? b.text.NextLine(bo[i - 1]) : b.text.size();
      }
      ak[i] = ao[i] < a.text.size() ? a.ShapeAt(ao[i]).key : std::string_view();
      bk[i] = bo[i] < b.text.size() ? b.ShapeAt(bo[i]).key : std::string_view();
    }
    bool found = false;
    for (std::size_t step = 1; step <= kLookAhead && !found; ++step) {
      for (std::size_t x = 0; x <= step; ++x) {
        const std::size_t y = step - x;
        if (ao[x] < a.text.size() && bo[y] < b.text.size() && ak[x] == bk[y]) {
          mark(o, ao[x], n, bo[y]);
          o = ao[x];
          n = bo[y];
          found = true;
          break;
        }
      }
    }
    if (!found) {
      mark(o, ao[1], n, bo[1]);
      o = ao[1];
      n = bo[1];
    }
  }
  if (o < a.text.size() || n < b.text.size()) {
    mark(std::min(o, a.text.size()), a.text.size(), std::min(n, b.text.size()), b.text.size());
  }
  return regions;
}

}  // namespace

std::vector<DifferingRegion> DifferingRegions(ListText& old_text, ListText& new_text) {
  Side a{old_text, {}};
  Side b{new_text, {}};
  const std::vector<DifferingRegion> raw = RawRegions(a, b);
  // Between two regions the lines are alike pair by pair, as many on each
  // side. A region is widened over them, pair by pair: back to a pair whose
  // line before is alike too and where an area begins (or to the start of
  // both texts), and on to the next such pair after it (or the end of both).
  // A region that reaches the one before or after joins it.
  std::vector<DifferingRegion> regions;
  for (std::size_t r = 0; r < raw.size(); ++r) {
    DifferingRegion region = raw[r];
    const bool first = regions.empty();
    const std::size_t floor = first ? 0 : regions.back().old_end;
    while (region.old_begin > floor) {
      region.old_begin = old_text.PreviousLine(region.old_begin);
      region.new_begin = new_text.PreviousLine(region.new_begin);
      if (region.old_begin > floor && AreaBeginsAt(a, region.old_begin)) break;
    }
    // At the floor: the start of both texts begins an area; the first pair
    // after the region before does not surely.
    const bool joins = region.old_begin <= floor && !first;

    const std::size_t ceiling = r + 1 < raw.size() ? raw[r + 1].old_begin : old_text.size();
    // The text's end may come nearer as the walk reads on (a file's end mark
    // is found with the block that holds it): never past it.
    while (region.old_end < std::min(ceiling, old_text.size())) {
      // The pair right after the region: alike, but its line before is not.
      region.old_end = old_text.NextLine(region.old_end);
      region.new_end = new_text.NextLine(region.new_end);
      if (region.old_end < ceiling && AreaBeginsAt(a, region.old_end)) break;
    }
    if (r + 1 == raw.size() && region.old_end >= old_text.size()) {
      region.old_end = old_text.size();
      region.new_end = new_text.size();
    }
    if (joins) {
      regions.back().old_end = region.old_end;
      regions.back().new_end = region.new_end;
    } else {
      regions.push_back(region);
    }
  }
  return regions;
}

}  // namespace novark::address
