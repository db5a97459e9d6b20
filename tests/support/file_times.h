// A file's modification time set to a local date, for tests of what the
// programs read from it (the list's date a conversion keeps: format/list_date.h).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace novark::testing {

// Gives the file at `path` a modification (and access) time at noon of a
// local date: noon, so that no time zone moves it to another day.
inline void SetModified(const std::string& path, int year, int month, int day) {
  std::tm noon{};
  noon.tm_year = year - 1900;
  noon.tm_mon = month - 1;
  noon.tm_mday = day;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&noon), 0}, {std::mktime(&noon), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

}  // namespace novark::testing
