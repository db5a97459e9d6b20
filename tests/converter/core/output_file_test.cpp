// The record file's replacement: where the new file is made, with which
// permissions and name, and what is left when it is closed or given up.
#include "converter/core/output_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/failing_file_calls.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void Write(ByteSink& sink, const std::string& bytes) {
  std::size_t written = 0;
  ASSERT_TRUE(sink.Write(bytes.data(), bytes.size(), &written).ok());
  ASSERT_EQ(written, bytes.size());
}

TEST(RecordFileOutput, NewFileStandsBesideTheOldOneUntilClosedThenReplacesIt) {
  TempDir dir;
  const std::string path = dir.file("NOVARK2.CSV");
  WriteFile(path, "previous");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  const mode_t old_umask = ::umask(022);
  CreatedOutput out = CreateRecordFile(path, {});
  ::umask(old_umask);
  ASSERT_TRUE(out.sink);
  Write(*out.sink, "new records");

  std::vector<std::string> names = Names(dir);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].substr(0, 17), ".NOVARK2.CSV.tmp-");
  EXPECT_EQ(names[0].size(), 17u + 6u);
  EXPECT_EQ(TemporaryPrefix(path), dir.file(".NOVARK2.CSV.tmp-"));
  EXPECT_EQ(ReadFile(path), "previous");  // a reader by name still sees the old file

  ASSERT_TRUE(out.sink->Close().ok());
  EXPECT_EQ(Names(dir), std::vector<std::string>{"NOVARK2.CSV"});
  EXPECT_EQ(ReadFile(path), "new records");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "a new file's permissions, not the old file's";
}

TEST(RecordFileOutput, GivingUpOrFailingToReplaceLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.file("NOVARK2.CSV");
  WriteFile(path, "previous");
  {
    CreatedOutput discarded = CreateRecordFile(path, {});
    ASSERT_TRUE(discarded.sink);
    Write(*discarded.sink, "half");
    discarded.sink->Discard();
    CreatedOutput dropped = CreateRecordFile(path, {});  // destroyed unclosed
    ASSERT_TRUE(dropped.sink);
    Write(*dropped.sink, "half");
  }
  EXPECT_EQ(Names(dir), std::vector<std::string>{"NOVARK2.CSV"});
  EXPECT_EQ(ReadFile(path), "previous");

  // The name became a folder with files in it: the rename fails and says so,
  // with its reason.
  CreatedOutput out = CreateRecordFile(path, {});
  ASSERT_TRUE(out.sink);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  WriteFile(dir.file("NOVARK2.CSV/inside"), "x");
  Write(*out.sink, "new records");
  const Status closed = out.sink->Close();
  EXPECT_EQ(closed.ToString(), "rename " + path + ": Is a directory");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"NOVARK2.CSV"});
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV/inside")), "x");
}

TEST(RecordFileOutput, AWriterWhoseLastBytesDoNotGoOutNeverReplacesTheRecordFile) {
  TempDir dir;
  const std::string path = dir.file("NOVARK2.CSV");
  WriteFile(path, "previous");
  TextWriter writer(CreateRecordFile(path, {}).sink);
  ASSERT_TRUE(writer.Write("records held in the buffer\n"));
  {
    testing::FailingFileCalls full(1, ENOSPC);  // the write of Close's flush
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(full.failed_call(), FileCall::kWrite);
  }
  EXPECT_EQ(writer.status().sys_error(), ENOSPC);
  EXPECT_EQ(ReadFile(path), "previous");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"NOVARK2.CSV"});
}

TEST(RecordFileOutput, RefusesTheInputAndWhatIsNoFileBeforeCreatingAnything) {
  TempDir dir;
  WriteFile(dir.file("KEN_ALL.CSV"), "list");
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("KEN_ALL.CSV").c_str(), &st), 0);
  const FileSignature input = FileSignature::Of(st);
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder"));

  struct Case {
    std::string path;
    OutputProblem problem;
  };
  const Case cases[] = {
      {dir.file("KEN_ALL.CSV"), OutputProblem::kIsInput},
      {dir.file("pipe"), OutputProblem::kNotRegularFile},
      {"/dev/null", OutputProblem::kNotRegularFile},
      {dir.file("folder"), OutputProblem::kCannotCreate},
      {dir.file("missing/NOVARK2.CSV"), OutputProblem::kCannotCreate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckRecordFile(c.path, input).problem, c.problem) << c.path;
    EXPECT_EQ(CreateRecordFile(c.path, input).problem, c.problem) << c.path;
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"KEN_ALL.CSV", "folder", "pipe"}));
  EXPECT_EQ(ReadFile(dir.file("KEN_ALL.CSV")), "list");
}

TEST(RecordFileOutput, AnotherUsersFileInAStickyFolderIsRefusedBeforeTheRun) {
  // Permissions do not stop root: the check is made as nobody.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);  // as /tmp
  WriteFile(dir.file("NOVARK2.CSV"), "root's");      // owned by root
  ASSERT_EQ(::seteuid(65534), 0);
  CreatedOutput check = CheckRecordFile(dir.file("NOVARK2.CSV"), {});
  ASSERT_EQ(::seteuid(0), 0);
  EXPECT_EQ(check.problem, OutputProblem::kCannotCreate);
  EXPECT_EQ(check.status.sys_error(), EPERM);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"NOVARK2.CSV"});
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), "root's");
}

}  // namespace
}  // namespace novark::converter
