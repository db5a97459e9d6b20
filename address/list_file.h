// A postal-code list or record file read for the change report
// (change_report.h: CompareListTexts): KEN_ALL.CSV, ken_all.zip, the UTF-8
// edition (plain or zipped) and the record file NOVARK2.CSV, told apart by
// their contents as the converter's Enter tells them
// (converter/core/input_file.h), whatever their names.
//
// This is the one place outside the converter that reads through its input
// layer. A file the converter's Enter refuses (a folder, JIGYOSYO.CSV, a
// binary file, …) is refused here with the same message, but for a record
// file: Enter refuses it as the converter's own output, and here it is read
// as the list it was made from (its first line a list line followed by the
// romaji and the back-link). A read that fails part-way gives a problem too,
// never a shorter list. Nothing is written.
// A plain Shift-JIS file (KEN_ALL.CSV, a record file) is read as the
// comparison walks it, in a few blocks (list_text.h), from the very file the
// recognition opened; a list unpacked from a ZIP archive or turned from the
// UTF-8 edition is held in memory in Shift-JIS (about 12 MB for the whole
// list).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "address/list_text.h"
#include "common/file_io.h"
#include "format/list_date.h"

namespace novark::address {

class ListFile {
 public:
  // Empty when the file was read to its end; else what went wrong (UTF-8,
  // one line, the reason included), and the text holds nothing useful.
  std::string problem;
  // The lines are record lines (19 fields or more): a record file.
  bool record_file = false;
  // The list's date (format/list_date.h): a list's own (the CSV's in a ZIP
  // archive, else the file's modification time); for a record file the one
  // kept beside it, when it is there and belongs to it.
  format::ListDate list_date;

  // The list's text (list_text.h), valid while this ListFile lives and is not
  // moved.
  ListText Text() const;

 private:
  friend ListFile ReadListFile(const std::string& path);

  // The file at `path` opened read-only when it is a regular file whose first
  // line is a record line (docs/record-format.md); not open otherwise.
  File OpenRecordFile(const std::string& path);
  File file_;  // a plain file, read as walked
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

ListFile ReadListFile(const std::string& path);

// The file at `path` opened read-only when it is a regular file whose first
// line is a record line (docs/record-format.md); not open otherwise.
File OpenRecordFile(const std::string& path);

}  // namespace novark::address
