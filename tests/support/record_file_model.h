// How the viewer must see a data file, worked out from its bytes alone, for
// tests and fuzz targets to hold the viewer's reads against.
//
// A line starts at the first byte or right after an LF. Reading it delivers
// its bytes up to and including its LF with every CR left out, stops before
// the first 0x1A, and keeps at most `limit` bytes (the rest of a longer line
// is passed over up to its LF). The lines of a file are those read one after
// the other from the first byte until a read delivers nothing. Header-only:
// the fuzz build has no test libraries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novark::testing {

struct ModelLine {
  std::int64_t start = 0;    // offset of its first byte
  std::int64_t on_disk = 0;  // bytes it takes in the file, CR LF included
  std::string text;          // what a read delivers, at most `limit` bytes
  bool cut = false;          // longer than `limit`
};

// The line that a read from `start` delivers; on_disk 0 when it delivers
// nothing (at the end of the file or on a 0x1A).
inline ModelLine ReadModelLine(std::string_view file, std::int64_t start, std::size_t limit) {
  ModelLine line;
  line.start = start;
  const std::size_t begin =
      static_cast<std::size_t>(std::clamp<std::int64_t>(start, 0, file.size()));
  const std::string_view rest = file.substr(begin);
  std::size_t end = std::min(rest.find('\n'), rest.size());
  if (end < rest.size()) ++end;  // the LF belongs to the line
  end = std::min(end, rest.substr(0, end).find('\x1A'));
  line.text.reserve(end);
  for (std::string_view bytes = rest.substr(0, end); !bytes.empty();) {
    const std::size_t cr = std::min(bytes.find('\r'), bytes.size());
    line.text.append(bytes.substr(0, cr));
    bytes.remove_prefix(std::min(cr + 1, bytes.size()));
  }
  if (line.text.empty()) return line;
  line.on_disk = static_cast<std::int64_t>(end);
  line.cut = line.text.size() > limit;
  if (line.cut) line.text.resize(limit);
  return line;
}

inline std::vector<ModelLine> ModelLines(std::string_view file, std::size_t limit) {
  std::vector<ModelLine> lines;
  for (std::int64_t at = 0;;) {
    ModelLine line = ReadModelLine(file, at, limit);
    if (line.on_disk == 0) return lines;
    at += line.on_disk;
    lines.push_back(std::move(line));
  }
}

// The index of the line that starts at `start`, or -1.
inline int ModelLineIndex(const std::vector<ModelLine>& lines, std::int64_t start) {
  auto it = std::lower_bound(lines.begin(), lines.end(), start,
                             [](const ModelLine& l, std::int64_t s) { return l.start < s; });
  return it != lines.end() && it->start == start ? static_cast<int>(it - lines.begin()) : -1;
}

// The value of field `field` in a line as a read delivers it, as the search
// compares it: after field - 1 commas, an opening quote skipped, up to the
// next comma, quote or LF, at most `capacity` - 1 bytes, and no further than
// a NUL. Empty for a line without the field.
inline std::string ModelFieldValue(std::string_view line, int field, std::size_t capacity) {
  std::size_t p = 0;
  for (int k = 1; k < field; ++k) {
    p = line.find(',', p);
    if (p == std::string_view::npos) return {};
    ++p;
  }
  if (p < line.size() && line[p] == '"') ++p;
  std::string value(line.substr(p, line.find_first_of(",\"\n", p) - p));
  value.resize(std::min<std::size_t>(value.size(), capacity - 1));
  return value.substr(0, value.find('\0'));
}

}  // namespace novark::testing
