#include "viewer/core/data_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/record_files.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::WriteBytes;

// Every line ReadLine delivers with `limit`, until it delivers nothing.
std::vector<std::string> ReadAll(const std::string& bytes, std::size_t limit) {
  DataFile file;
  EXPECT_TRUE(file.Open(WriteBytes(bytes)));
  std::vector<std::string> lines;
  char buf[64];
  while (std::size_t n = file.ReadLine(buf, limit)) lines.emplace_back(buf, n);
  return lines;
}

TEST(DataFile, ReadsLikeATextModeStream) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t limit;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF becomes LF", "ab\r\ncd\r\n\x1a\x1a\x1a\x1a", 64, {"ab\n", "cd\n"}},
      {"every CR is dropped", "a\rb\r\r\n", 64, {"ab\n"}},
      {"CRs do not count against the limit", "ab\r\r\rc\r\n", 4, {"abc", "\n"}},
      {"the limit splits a line", "abcdef\r\n", 4, {"abc", "def", "\n"}},
      {"the first 0x1A ends the stream",
       "ab\r\ncd\x1a"
       "ef\r\n",
       64,
       {"ab\n", "cd"}},
      {"a last line without LF", "ab\r\ncd", 64, {"ab\n", "cd"}},
      {"trailing CRs are no line", "ab\r\n\r\r", 64, {"ab\n"}},
      {"an empty file", "", 64, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes, c.limit), c.lines) << c.name;
}

TEST(DataFile, PositionsCountBytesOnDiskAndTheEndLeavesTheBufferAlone) {
  DataFile file;
  ASSERT_TRUE(file.Open(WriteBytes("ab\r\ncd\r\n\x1a\x1a")));
  char buf[16];
  EXPECT_EQ(file.ReadLine(buf, sizeof buf), 3u);
  EXPECT_EQ(file.Tell(), 4);
  EXPECT_EQ(file.ReadLine(buf, sizeof buf), 3u);
  EXPECT_EQ(file.Tell(), 8);
  EXPECT_EQ(file.ReadLine(buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "cd\n");  // as fgets leaves it at the end
  EXPECT_EQ(file.Tell(), 8);  // the end mark is not consumed

  file.Seek(-4);
  EXPECT_EQ(file.ReadLine(buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "cd\n");
  file.Seek(-1000);
  EXPECT_EQ(file.Tell(), 0);
  file.Seek(1000);
  EXPECT_EQ(file.Tell(), 10);
  file.Rewind();
  EXPECT_EQ(file.ReadLine(buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "ab\n");
}

TEST(DataFile, SeekPastAnEndMarkReadsOn) {
  DataFile file;
  ASSERT_TRUE(
      file.Open(WriteBytes("ab\x1a"
                           "cd\r\n")));
  char buf[16];
  EXPECT_EQ(file.ReadLine(buf, sizeof buf), 2u);
  EXPECT_EQ(file.ReadLine(buf, sizeof buf), 0u);
  file.Seek(1);
  EXPECT_EQ(file.ReadLine(buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "cd\n");
}

TEST(DataFile, StepBackLandsOnPreviousLineStartAcrossReadBlocks) {
  // Lines of varied length, well over one read block in all.
  std::string bytes;
  std::vector<std::string> lines;
  for (int i = 0; i < 6000; ++i) {
    lines.push_back("line " + std::to_string(i) +
                    std::string(static_cast<std::size_t>(i % 97), 'x'));
    bytes += lines.back() + "\r\n";
  }
  DataFile file;
  ASSERT_TRUE(file.Open(WriteBytes(bytes)));
  char buf[256];
  while (file.ReadLine(buf, sizeof buf) > 0) {
  }
  // Standing after line k, move back over line k and line k-1 (CR LF each).
  for (std::size_t k = lines.size() - 1; k > 0; --k) {
    file.Seek(-static_cast<std::int64_t>(lines[k].size() + 2 + lines[k - 1].size() + 2));
    ASSERT_GT(file.ReadLine(buf, sizeof buf), 0u);
    ASSERT_EQ(std::string(buf), lines[k - 1] + "\n") << "stepping back from line " << k;
  }
}

TEST(DataFile, ReadRecordLineNeverSplitsALine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t limit;
    std::string stored;
    std::int64_t on_disk;
    bool cut;
    std::string last_field;
  };
  const Case cases[] = {
      {"a line that fits", "abcd\r\nn\r\n", 6, "abcd\n", 6, false, ""},
      {"a line with no room for its LF", "abcde\r\nn\r\n", 6, "abcde", 7, true, "abcde"},
      {"a long line", "01234,56789,4200\r\nn\r\n", 6, "01234", 18, true, "4200"},
      {"its last field cut at the capacity", "a,123456789012345\r\nn\r\n", 4, "a,1", 19, true,
       "12345678901"},
      {"a last line without line end", "abc", 6, "abc", 3, false, ""},
      {"a long line ended by 0x1A", "0123456789\x1a", 6, "01234", 10, true, "0123456789"},
  };
  for (const Case& c : cases) {
    DataFile file;
    ASSERT_TRUE(file.Open(WriteBytes(c.bytes)));
    char buf[64];
    RecordLineExtent extent = file.ReadRecordLine(buf, c.limit);
    EXPECT_EQ(std::string(buf, extent.stored), c.stored) << c.name;
    EXPECT_EQ(extent.on_disk, c.on_disk) << c.name;
    EXPECT_EQ(extent.cut, c.cut) << c.name;
    EXPECT_EQ(std::string(extent.last_field), c.last_field) << c.name;
    if (c.bytes.find("\nn\r") != std::string::npos) {
      extent = file.ReadRecordLine(buf, c.limit);
      EXPECT_EQ(std::string(buf, extent.stored), "n\n") << c.name;
    }
  }
}

TEST(DataFile, CountRecordLinesCountsWhatRecordReadsDeliver) {
  const std::string long_line(3 * kLineReadLimit, 'x');
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "line " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::int64_t lines;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"one line and the end mark", "a\r\n\x1a\x1a\x1a\x1a", 1},
      {"a last line without LF", "a\r\nb", 2},
      {"a 0x1A inside a line",
       "a\r\nb\x1a"
       "c\r\nd\r\n",
       2},
      {"trailing CRs", "a\r\n\r\r", 1},
      {"a line longer than the line buffer", long_line + "\r\nb\r\n", 2},
      {"many lines over several read blocks", many, 20000},
  };
  for (const Case& c : cases) {
    DataFile file;
    ASSERT_TRUE(file.Open(WriteBytes(c.bytes)));
    EXPECT_EQ(file.CountRecordLines(), c.lines) << c.name;
    file.Rewind();
    std::int64_t reads = 0;
    static char buf[kLineBufferSize];
    while (file.ReadRecordLine(buf, kLineReadLimit).stored > 0) ++reads;
    EXPECT_EQ(reads, c.lines) << c.name;
  }
}

TEST(DataFile, PeekLineShowsAWholeRawLineWithoutMoving) {
  DataFile file;
  ASSERT_TRUE(file.Open(WriteBytes("ab\r\ncdef\r\ngh")));
  EXPECT_EQ(file.PeekLine(64), "ab\r\n");
  EXPECT_EQ(file.Tell(), 0);
  file.Skip(4);
  EXPECT_EQ(file.PeekLine(4), "");  // longer than allowed
  EXPECT_EQ(file.PeekLine(6), "cdef\r\n");
  file.Skip(6);
  EXPECT_EQ(file.PeekLine(64), "");  // no LF: left to ReadRecordLine
  EXPECT_EQ(file.Tell(), 10);
}

TEST(DataFile, OpenFailsWithTheReason) {
  DataFile file;
  EXPECT_FALSE(file.Open(testing::TestDirectory() + "/missing.csv"));
  EXPECT_EQ(file.status().ToString(),
            "open " + testing::TestDirectory() + "/missing.csv: No such file or directory");
  EXPECT_FALSE(file.Open(testing::TestDirectory()));
  EXPECT_EQ(file.status().sys_error(), EISDIR);
  EXPECT_FALSE(file.is_open());
}

}  // namespace
}  // namespace novark::viewer
