// A postal-code list or record file read whole into its areas, for the change
// report (change_report.h): KEN_ALL.CSV, ken_all.zip, the UTF-8 edition
// (plain or zipped) and the record file NOVARK2.CSV, told apart by their
// contents as the converter's Enter tells them (converter/core/input_file.h),
// whatever their names.
//
// This is the one place outside the converter that reads through its input
// layer. A file the converter's Enter refuses (a folder, JIGYOSYO.CSV, a
// binary file, …) is refused here with the same message; a read that fails
// part-way gives a problem too, never a shorter list. Nothing is written.
#pragma once

#include <string>

#include "address/change_report.h"

namespace novark::address {

struct ListFile {
  // Empty when the file was read to its end; else what went wrong (UTF-8,
  // one line, the reason included), and `areas` holds nothing useful.
  std::string problem;
  ListAreas areas;
  // The lines were record lines (19 fields or more): a record file.
  bool record_file = false;
};

ListFile ReadListFile(const std::string& path);

}  // namespace novark::address
