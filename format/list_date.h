// The date of the postal-code list a record file was made from, and the files
// kept beside the record file that name it.
//
// The record file holds no date, so the converter keeps the list's date in a
// small file beside it, named for it: the record file's name without its last
// extension, then ".date" (NOVARK2.CSV: NOVARK2.date). The list's date is
// the modification date of the CSV inside the ZIP archive (ken_all.zip), else
// the modification time of the file given, as a local date. The file is one
// line of ASCII:
//
//   2026-05-26 18354027
//
// the date, a blank, and the byte size of the record file it was written
// with. A reader takes the date only while the record file beside it has that
// size: a record file replaced by other means (copied over, written by an
// older converter) then shows no date rather than another list's.
//
// The change report of the last run that replaced a record file stands beside
// it too: the name without its last extension, then "-changes.txt"
// (NOVARK2-changes.txt).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace novark::format {

struct ListDate {
  int year = 0;  // 0: not known
  int month = 0;
  int day = 0;

  bool known() const { return year != 0; }
  bool operator==(const ListDate&) const = default;
};

// The local date of a time.
ListDate LocalDateOf(std::time_t time);

// "2026年5月26日" (UTF-8); empty when not known.
std::string JapaneseDate(const ListDate& date);
// "2026-05-26"; empty when not known.
std::string IsoDate(const ListDate& date);

// The files beside a record file (its path as given; the folder kept).
std::string ListDatePath(std::string_view record_file);
std::string ChangeReportPath(std::string_view record_file);

// The date file's content for a record file of `record_file_size` bytes.
std::string ListDateFileText(const ListDate& date, std::uint64_t record_file_size);
// The date a date file's content gives for a record file of that size: not
// known when the content is not of the form above or names another size.
ListDate ParseListDateFile(std::string_view text, std::uint64_t record_file_size);

// The date of the list the record file at `record_file` was made from, read
// from the date file beside it; not known when either file does not open or
// they do not belong together (another size, or another owner: a date file
// another user put beside the record file is not believed).
ListDate ReadListDate(const std::string& record_file);

}  // namespace novark::format
