// Which record file the viewer opens: the working folder, the user's data
// folder, the packaged file, in that order; of several letter-case variants
// in one folder the one modified last.
#include "viewer/core/data_file_location.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace novark::viewer {
namespace {

namespace fs = std::filesystem;

enum Folder { kWorking, kUser, kPackaged };

struct Entry {
  Folder folder;
  std::string name;
  long modified;  // seconds since the epoch
  long nanoseconds = 0;
  bool directory = false;
  bool empty = false;
  const char* content = nullptr;  // instead of "x" (or "" when empty)
  bool dangling = false;          // a symbolic link to nothing
};

const char* const kEndMarkAlone = "\x1A\x1A\x1A\x1A";

struct Case {
  const char* what;
  std::vector<Entry> entries;
  DataFileSource source;
  std::string chosen;  // the name taken; for kNone the name the error is about
  bool ambiguous = false;
  bool user_folder_missing = false;
};

TEST(LocateDataFile, TakesTheFirstFolderThatHoldsOneAndTheNewestOfItsVariants) {
  using S = DataFileSource;
  const Case cases[] = {
      {"packaged file only", {{kPackaged, "NOVARK2.CSV", 100}}, S::kPackaged, "NOVARK2.CSV"},
      {"user folder before the package",
       {{kUser, "NOVARK2.CSV", 100}, {kPackaged, "NOVARK2.CSV", 200}},
       S::kUserFolder,
       "NOVARK2.CSV"},
      {"working folder first, even when older",
       {{kWorking, "novark2.csv", 50},
        {kUser, "NOVARK2.CSV", 100},
        {kPackaged, "NOVARK2.CSV", 200}},
       S::kWorkingFolder,
       "novark2.csv"},
      {"a user folder that does not exist is passed over",
       {{kPackaged, "novark2.csv", 100}},
       S::kPackaged,
       "novark2.csv",
       false,
       true},
      {"none anywhere", {}, S::kNone, "novark2.csv", false, true},
      {"names that only look alike do not count",
       {{kWorking, "novark2.csv.bak", 100},
        {kWorking, "novark2.cs", 100},
        {kUser, "NOVARK2.CSV~", 100}},
       S::kNone,
       "novark2.csv"},
      {"a folder of that name stops the search, and then fails to open",
       {{kWorking, "novark2.csv", 100, 0, true}, {kPackaged, "NOVARK2.CSV", 100}},
       S::kWorkingFolder,
       "novark2.csv"},
      {"the variant written last: upper case newer",
       {{kWorking, "novark2.csv", 100}, {kWorking, "NOVARK2.CSV", 200}},
       S::kWorkingFolder,
       "NOVARK2.CSV"},
      {"the variant written last: lower case newer",
       {{kWorking, "novark2.csv", 300}, {kWorking, "NOVARK2.CSV", 200}},
       S::kWorkingFolder,
       "novark2.csv"},
      {"nanoseconds tell them apart",
       {{kWorking, "novark2.csv", 200, 1}, {kWorking, "NOVARK2.CSV", 200, 2}},
       S::kWorkingFolder,
       "NOVARK2.CSV"},
      {"the same time: the exact name, and said to be ambiguous",
       {{kWorking, "NOVARK2.CSV", 200},
        {kWorking, "Novark2.csv", 200},
        {kWorking, "novark2.csv", 200}},
       S::kWorkingFolder,
       "novark2.csv",
       true},
      {"the same time without the exact name: the first in byte order",
       {{kWorking, "Novark2.csv", 200},
        {kWorking, "NOVARK2.CSV", 200},
        {kWorking, "novark2.csv", 100}},
       S::kWorkingFolder,
       "NOVARK2.CSV",
       true},
      {"an empty file in the user folder (novarkgen started, nothing converted) is passed over",
       {{kUser, "NOVARK2.CSV", 300, 0, false, true}, {kPackaged, "NOVARK2.CSV", 100}},
       S::kPackaged,
       "NOVARK2.CSV"},
      {"an empty newest variant in the user folder gives way to the older full one",
       {{kUser, "NOVARK2.CSV", 300, 0, false, true}, {kUser, "novark2.csv", 100}},
       S::kUserFolder,
       "novark2.csv"},
      {"an empty file in the working folder is still taken",
       {{kWorking, "NOVARK2.CSV", 300, 0, false, true}, {kPackaged, "NOVARK2.CSV", 100}},
       S::kWorkingFolder,
       "NOVARK2.CSV"},
      // A file with no record holds no conversion (a run that converted
      // nothing, a file cut down to its end mark); a link to nothing, none.
      {"the end mark alone in the user folder is passed over",
       {{kUser, "NOVARK2.CSV", 300, 0, false, false, kEndMarkAlone},
        {kPackaged, "NOVARK2.CSV", 100}},
       S::kPackaged,
       "NOVARK2.CSV"},
      {"line ends before the end mark are no record either",
       {{kUser, "NOVARK2.CSV", 300, 0, false, false, "\r\n\r\n\x1A\x1A\x1A\x1A"},
        {kPackaged, "NOVARK2.CSV", 100}},
       S::kPackaged,
       "NOVARK2.CSV"},
      {"a record before the end mark is one",
       {{kUser, "NOVARK2.CSV", 300, 0, false, false, "x\r\n\x1A\x1A\x1A\x1A"},
        {kPackaged, "NOVARK2.CSV", 100}},
       S::kUserFolder,
       "NOVARK2.CSV"},
      {"the end mark alone in the packaged folder gives the missing-file error",
       {{kPackaged, "NOVARK2.CSV", 300, 0, false, false, kEndMarkAlone}},
       S::kNone,
       "novark2.csv"},
      {"the end mark alone in the working folder is taken",
       {{kWorking, "NOVARK2.CSV", 300, 0, false, false, kEndMarkAlone},
        {kPackaged, "NOVARK2.CSV", 100}},
       S::kWorkingFolder,
       "NOVARK2.CSV"},
      {"a link to nothing in the user folder is passed over",
       {{kUser, "NOVARK2.CSV", 300, 0, false, false, nullptr, true},
        {kPackaged, "NOVARK2.CSV", 100}},
       S::kPackaged,
       "NOVARK2.CSV"},
      {"a link to nothing in the working folder is passed over",
       {{kWorking, "novark2.csv", 300, 0, false, false, nullptr, true},
        {kUser, "NOVARK2.CSV", 100}},
       S::kUserFolder,
       "NOVARK2.CSV"},
      {"a link to nothing beside a variant gives way to it",
       {{kUser, "NOVARK2.CSV", 300, 0, false, false, nullptr, true}, {kUser, "novark2.csv", 100}},
       S::kUserFolder,
       "novark2.csv"},
      {"variants in the user folder are chosen the same way",
       {{kUser, "novark2.csv", 100}, {kUser, "NOVARK2.CSV", 200}, {kPackaged, "NOVARK2.CSV", 300}},
       S::kUserFolder,
       "NOVARK2.CSV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir root;
    const fs::path folders[] = {root.path() / "work", root.path() / "user", root.path() / "pkg"};
    fs::create_directory(folders[kWorking]);
    if (!c.user_folder_missing) fs::create_directory(folders[kUser]);
    fs::create_directory(folders[kPackaged]);
    for (const Entry& e : c.entries) {
      const fs::path path = folders[e.folder] / e.name;
      const timespec times[2] = {{e.modified, e.nanoseconds}, {e.modified, e.nanoseconds}};
      if (e.dangling) {
        fs::create_symlink(root.path() / "gone", path);
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        continue;
      }
      if (e.directory) {
        fs::create_directory(path);
      } else {
        testing::WriteFile(path.string(), e.content ? e.content : e.empty ? "" : "x");
      }
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    const DataFileLocation found = LocateDataFile(
        {folders[kWorking].string(), folders[kUser].string(), folders[kPackaged].string()});
    EXPECT_EQ(found.source, c.source);
    const Folder expected_folder = c.source == S::kUserFolder ? kUser
                                   : c.source == S::kPackaged ? kPackaged
                                                              : kWorking;
    EXPECT_EQ(found.path, (folders[expected_folder] / c.chosen).string());
    EXPECT_EQ(found.ambiguous, c.ambiguous);
  }
}

// A modification time in the future (a clock set wrong, or a file dated
// ahead on purpose) never beats a file written now.
TEST(LocateDataFile, AVariantDatedInTheFutureGivesWayToOneWrittenNow) {
  testing::TempDir root;
  testing::WriteFile(root.file("NOVARK2.CSV"), "x");
  testing::WriteFile(root.file("novark2.csv"), "x");
  const timespec ahead = {std::time(nullptr) + 86400, 0};
  const timespec times[2] = {ahead, ahead};
  ASSERT_EQ(::utimensat(AT_FDCWD, root.file("novark2.csv").c_str(), times, 0), 0);
  const DataFileLocation found = LocateDataFile({root.path().string(), "", ""});
  EXPECT_EQ(found.path, root.file("NOVARK2.CSV"));
  EXPECT_FALSE(found.ambiguous);
}

// In a shared folder, another user's variant never wins over the user's own
// (or root's), however new; alone, it is taken and its owner named.
TEST(LocateDataFile, AnotherUsersVariantIsTakenOnlyWhenAloneAndThenNamed) {
  testing::TempDir root;
  const uid_t other = ::geteuid() == 0 ? 65534 : ::geteuid() + 1;
  testing::WriteFile(root.file("NOVARK2.CSV"), "x");
  testing::WriteFile(root.file("novark2.csv"), "x");
  if (::chown(root.file("novark2.csv").c_str(), other, static_cast<gid_t>(-1)) != 0) {
    GTEST_SKIP() << "cannot give a file to another user here";
  }
  const timespec old_time[2] = {{100, 0}, {100, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, root.file("NOVARK2.CSV").c_str(), old_time, 0), 0);

  DataFileLocation found = LocateDataFile({root.path().string(), "", ""});
  EXPECT_EQ(found.path, root.file("NOVARK2.CSV"));
  EXPECT_FALSE(found.other_owner.has_value());
  EXPECT_TRUE(found.others_passed_over);

  fs::remove(root.file("NOVARK2.CSV"));
  found = LocateDataFile({root.path().string(), "", ""});
  EXPECT_EQ(found.path, root.file("novark2.csv"));
  EXPECT_EQ(found.other_owner, std::optional<uid_t>(other));
  EXPECT_FALSE(found.others_passed_over);
}

TEST(LocateDataFile, ListsTheVariantsOfTheChosenFolderAndSkipsFoldersLeftEmpty) {
  testing::TempDir root;
  testing::WriteFile(root.file("NOVARK2.CSV"), "x");
  testing::WriteFile(root.file("novark2.csv"), "x");
  DataFileLocation found = LocateDataFile({"", "", root.path().string()});
  EXPECT_EQ(found.source, DataFileSource::kPackaged);
  EXPECT_EQ(found.variants, (std::vector<std::string>{"NOVARK2.CSV", "novark2.csv"}));

  // With no folder at all the error names the bare file name.
  found = LocateDataFile({"", "", ""});
  EXPECT_EQ(found.source, DataFileSource::kNone);
  EXPECT_EQ(found.path, "./novark2.csv");
  EXPECT_TRUE(found.variants.empty());
}

}  // namespace
}  // namespace novark::viewer
