// The file layer: what a Status says, where a reason goes in a message, the
// path join, the file signature, and calls interrupted by a signal.
#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/file_path.h"
#include "common/file_status.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/temp_dir.h"

namespace novark {
namespace {

using testing::FailingFileCalls;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(Status, NamesTheCallThePathAndTheReason) {
  EXPECT_TRUE(Status().ok());
  EXPECT_EQ(Status().ToString(), "OK");
  const Status full = Status::Failure(FileCall::kWrite, ".NOVARK2.CSV.tmp-a8Zk3q", EFBIG);
  EXPECT_FALSE(full.ok());
  EXPECT_EQ(full.ToString(), "write .NOVARK2.CSV.tmp-a8Zk3q: File too large");
  EXPECT_EQ(full.Reason(), "File too large");
  // A failure the system gave no number for is still a failure.
  EXPECT_EQ(Status::Failure(FileCall::kFsync, "", 0).ToString(), "fsync: Input/output error");
}

TEST(Status, TheReasonFollowsAMessagesFirstLine) {
  const Status full = Status::Failure(FileCall::kWrite, "x", EFBIG);
  struct Case {
    std::string message;
    Status status;
    std::string shown;
  };
  const Case cases[] = {
      {"書き込みエラ－=610番目", full, "書き込みエラ－=610番目 (File too large)"},
      {"終了マークの書き込みエラ－\n変換を中止しました", full,
       "終了マークの書き込みエラ－ (File too large)\n変換を中止しました"},
      {"指定フアイルがオ－プンできません\n", full,
       "指定フアイルがオ－プンできません (File too large)\n"},
      {"書き込みエラ－=1番目", Status(), "書き込みエラ－=1番目"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithReason(c.message, c.status), c.shown) << c.message;
}

TEST(FilePath, JoinsAndSplitsAsWritten) {
  struct Case {
    std::string folder, name, joined;
  };
  const Case joins[] = {
      {"run/viewer", "NOVARK2.CSV", "run/viewer/NOVARK2.CSV"},
      {"/tmp/", "x", "/tmp/x"},
      {"/", "tmp", "/tmp"},
      {"", "NOVARK2.CSV", "NOVARK2.CSV"},
      {".", ".NOVARK2.CSV.tmp-", "./.NOVARK2.CSV.tmp-"},
  };
  for (const Case& c : joins) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.joined;
  EXPECT_EQ(FolderOf("a/b/NOVARK2.CSV"), "a/b");
  EXPECT_EQ(FolderOf("NOVARK2.CSV"), ".");
  EXPECT_EQ(FolderOf("/NOVARK2.CSV"), "/");
  EXPECT_EQ(NameOf("a/b/NOVARK2.CSV"), "NOVARK2.CSV");
  EXPECT_EQ(NameOf("NOVARK2.CSV"), "NOVARK2.CSV");
}

TEST(FileSignature, ChangesWithTheContentsNotWithTheName) {
  TempDir dir;
  const std::string path = dir.file("list.csv");
  WriteFile(path, "one\n");
  File file;
  ASSERT_TRUE(File::Open(path, O_RDONLY | O_CLOEXEC, 0, &file).ok());
  FileSignature opened;
  ASSERT_TRUE(file.Signature(&opened).ok());
  EXPECT_TRUE(opened.known());
  EXPECT_FALSE(FileSignature().known());

  auto now = [&] {
    FileSignature signature;
    EXPECT_TRUE(file.Signature(&signature).ok());
    return signature;
  };
  // Renamed, and chmod: the same file, unchanged.
  ASSERT_EQ(::rename(path.c_str(), dir.file("moved.csv").c_str()), 0);
  ASSERT_EQ(::chmod(dir.file("moved.csv").c_str(), 0600), 0);
  EXPECT_TRUE(now() == opened);
  // Its modification time moved, as a write moves it: changed.
  const timespec later[2] = {{opened.modified.tv_sec + 10, 0}, {opened.modified.tv_sec + 10, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("moved.csv").c_str(), later, 0), 0);
  EXPECT_FALSE(now() == opened);
  // Cut short, its time put back as it was: a different size.
  const timespec back[2] = {opened.modified, opened.modified};
  ASSERT_EQ(::truncate(dir.file("moved.csv").c_str(), 2), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("moved.csv").c_str(), back, 0), 0);
  EXPECT_FALSE(now() == opened);
  EXPECT_TRUE(now().SameFile(opened));

  // Another file under the old name is another file.
  WriteFile(path, "one\n");
  struct stat st {};
  ASSERT_TRUE(StatPath(path, &st).ok());
  EXPECT_FALSE(FileSignature::Of(st).SameFile(opened));
}

// Writes, syncs, renames, reads back at an offset and from the start.
std::string RoundTrip(const std::string& folder) {
  const std::string temp = JoinPath(folder, "t"), path = JoinPath(folder, "f");
  File out;
  if (!File::Open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644, &out).ok()) return "open";
  std::size_t written = 0;
  if (!out.Write("abcdef", 6, &written).ok() || written != 6) return "write";
  if (!out.Sync().ok() || !out.Close().ok()) return "sync";
  if (!RenameFile(temp, path).ok()) return "rename";
  File in;
  if (!File::Open(path, O_RDONLY | O_CLOEXEC, 0, &in).ok()) return "open in";
  char buf[8] = {};
  std::size_t got = 0;
  if (!in.ReadAt(buf, 8, 2, &got).ok()) return "pread";
  std::string result(buf, got);
  if (!in.Read(buf, 8, &got).ok()) return "read";
  struct stat st {};
  if (!in.Stat(&st).ok()) return "fstat";
  return result + "|" + std::string(buf, got) + "|" + std::to_string(st.st_size);
}

TEST(FileCalls, AnInterruptedCallIsMadeAgain) {
  TempDir clean_dir;
  std::vector<FileCall> calls;
  {
    FailingFileCalls counting(0);
    ASSERT_EQ(RoundTrip(clean_dir.path().string()), "cdef|abcdef|6");
    calls = counting.calls();
  }
  // Each call interrupted once (EINTR), in turn: the same result.
  for (long n = 1; n <= static_cast<long>(calls.size()); ++n) {
    TempDir dir;
    FailingFileCalls interrupted(n, EINTR);
    EXPECT_EQ(RoundTrip(dir.path().string()), "cdef|abcdef|6") << interrupted.Describe();
  }
  // Any other failure is said, with the call that failed.
  TempDir dir;
  FailingFileCalls failing(3);  // the sync
  ASSERT_EQ(calls[2], FileCall::kFsync);
  EXPECT_EQ(RoundTrip(dir.path().string()), "sync");
}

}  // namespace
}  // namespace novark
