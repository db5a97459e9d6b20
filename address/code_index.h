// The record lines of a whole record file by postal code, in memory, for a
// batch of lookups (novark-cli code without an argument).
//
// Built once per process from one pass over the record file's lines, as the
// record cursor reads them; nothing is read from the file afterwards and
// nothing is written. LinesOfCode gives for a code exactly what
// FindPostalCodeLines (postal_lookup.h) gives for it: every line whose field
// 3 is the code, in file order, with its record number; so the areas
// GroupAreas makes of them are the single lookup's, split towns and notes
// alike. Only lines whose field 3 is seven digits can be asked for, and only
// those are kept.
//
// Memory: the kept lines' text once (about the record file's size) and 16
// bytes a line. Text past 4 GiB is not kept, and complete() is then false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "address/postal_area.h"
#include "common/large_pages.h"

namespace novark::viewer {
class RecordCursor;
}

namespace novark::address {

class CodeIndex {
 public:
  // Building: every record line in file order (without its line end) and
  // its record number, then Finish once.
  // Room for `bytes` of text (the record file's size), made at once.
  void Reserve(std::size_t bytes) { text_.reserve(bytes); }
  void AddLine(std::string_view line, long record);
  void Finish();
  bool complete() const { return complete_; }

  // The lines of a postal code (7 digits), in file order; empty when none.
  std::vector<NumberedLine> LinesOfCode(std::string_view code) const;

 private:
  struct Entry {
    std::uint32_t code;  // the seven digits as a number
    std::uint32_t offset, size;
    std::uint32_t record;
  };
  LargeString text_;
  LargeVector<Entry> entries_;
  bool complete_ = true;
};

// Reads every record line of the cursor's file, from the first, into a new
// index and returns it finished. A read that fails ends it: cursor.status()
// then says why, and the index must not answer.
CodeIndex BuildCodeIndex(viewer::RecordCursor& cursor);

}  // namespace novark::address
