// The list's date kept beside a record file: the names of the files beside
// it, the date file's line, and a date file that belongs to another file or
// another owner.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "format/list_date.h"
#include "tests/support/temp_dir.h"

namespace novark::format {
namespace {

TEST(ListDateTest, FilesBesideARecordFileAreNamedForIt) {
  const struct {
    const char* record_file;
    const char* date;
    const char* report;
  } cases[] = {
      {"NOVARK2.CSV", "NOVARK2.date", "NOVARK2-changes.txt"},
      {"/home/a/.local/share/novark/novark2.csv", "/home/a/.local/share/novark/novark2.date",
       "/home/a/.local/share/novark/novark2-changes.txt"},
      {"out", "out.date", "out-changes.txt"},
      {"data.v2/out", "data.v2/out.date", "data.v2/out-changes.txt"},
      {"dir/.csv", "dir/.csv.date", "dir/.csv-changes.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListDatePath(c.record_file), c.date);
    EXPECT_EQ(ChangeReportPath(c.record_file), c.report);
  }
}

TEST(ListDateTest, TheDateFileGivesItsDateOnlyForTheRecordFileItWasWrittenWith) {
  const ListDate date{2026, 6, 5};
  EXPECT_EQ(ListDateFileText(date, 18354027), "2026-06-05 18354027\n");
  EXPECT_EQ(ParseListDateFile("2026-06-05 18354027\n", 18354027), date);
  EXPECT_EQ(ParseListDateFile("2026-06-05 18354027", 18354027), date);
  EXPECT_EQ(JapaneseDate(date), "2026年6月5日");
  EXPECT_EQ(JapaneseDate({}), "");
  for (const char* text :
       {"2026-06-05 18354026\n", "2026-06-05\n", "2026-6-5 18354027\n", "2026-13-05 18354027\n",
        "2026-06-05 18354027\nmore", "", "2026-06-05  18354027\n", "0000-06-05 18354027\n"}) {
    EXPECT_FALSE(ParseListDateFile(text, 18354027).known()) << text;
  }
}

TEST(ListDateTest, ReadsTheDateBesideARecordFile) {
  const testing::TempDir dir;
  const std::string record_file = (dir.path() / "NOVARK2.CSV").string();
  std::ofstream(record_file) << "1234567";
  EXPECT_FALSE(ReadListDate(record_file).known());  // no date file
  std::ofstream(ListDatePath(record_file)) << "2026-05-26 7\n";
  EXPECT_EQ(ReadListDate(record_file), (ListDate{2026, 5, 26}));
  std::ofstream(record_file) << "12345678";  // replaced by other means
  EXPECT_FALSE(ReadListDate(record_file).known());
  EXPECT_FALSE(ReadListDate((dir.path() / "none.csv").string()).known());

  // A date file of another owner (in a shared folder, another user's) is not
  // believed. Only root can give a file away.
  std::ofstream(record_file) << "1234567";
  ASSERT_TRUE(ReadListDate(record_file).known());
  if (::chown(ListDatePath(record_file).c_str(), ::getuid() + 1, static_cast<gid_t>(-1)) != 0) {
    GTEST_SKIP() << "cannot give the date file to another owner";
  }
  EXPECT_FALSE(ReadListDate(record_file).known());
}

}  // namespace
}  // namespace novark::format
