// The text-mode streams: what a reader sees of CR LF and 0x1A, and what a
// writer puts on disk.
#include "converter/core/text_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_sink.h"

namespace novark::converter {
namespace {

// The limit is the size of the whole buffer, with room for the closing zero byte, so one call
// returns at most limit - 1 bytes. A return of 0 ends the loop.
std::vector<std::string> ReadAllLines(const std::string& bytes, std::size_t limit) {
  TextReader reader(MemorySource(bytes));
  std::vector<std::string> lines;
  std::string buf(limit, '\0');
  while (std::size_t n = reader.ReadLine(buf.data(), limit)) {
    EXPECT_EQ(buf[n], '\0');
    lines.emplace_back(buf.data(), n);
  }
  return lines;
}

TEST(TextReader, ReadsLinesAsATextModeStreamWould) {
  struct Case {
    std::string bytes;
    std::size_t limit;
    std::vector<std::string> lines;
  };
  // With limit 4 a piece holds three bytes, so "abcdef\n" comes as "abc", "def" and a lone "\n".
  // In "a\r\r\rbc\n" the CRs are dropped before counting, so "abc" still fits in one piece.
  const Case cases[] = {
      {"ab\r\ncd\r\n", 100, {"ab\n", "cd\n"}},
      {"a\rb\r\r\n", 100, {"ab\n"}},                      // every CR is dropped
      {"ab\r\ncd\x1A\x1A\x1A\x1A", 100, {"ab\n", "cd"}},  // 0x1A ends the input
      {"ab\n\x1Azz\n", 100, {"ab\n"}},
      {"last", 100, {"last"}},                // no line end at the end
      {"abcdef\n", 4, {"abc", "def", "\n"}},  // fgets-like pieces
      {"a\r\r\rbc\n", 4, {"abc", "\n"}},      // CR does not count
      {"", 100, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAllLines(c.bytes, c.limit), c.lines) << c.bytes;
  }
}

TEST(TextReader, LinesLongerThanItsBufferArriveWhole) {
  std::string line(200000, 'x');
  // The 2 is room for the LF and the closing zero byte; the CR never reaches the buffer.
  auto lines = ReadAllLines(line + "\r\n", line.size() + 2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], line + "\n");
}

// Gives one whole line and the start of a second on the first call, then fails on each later call.
class FailingSource final : public ByteSource {
 public:
  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = 0;
    if (calls_++ == 0 && n >= 3) {
      buf[0] = 'a', buf[1] = '\n', buf[2] = 'b';
      *got = 3;
      return {};
    }
    return ReadStatus::IoError(Status::Failure(FileCall::kRead, "in", EIO));
  }

 private:
  int calls_ = 0;
};

TEST(TextReader, ReadErrorIsToldApartFromTheEnd) {
  TextReader reader(std::make_unique<FailingSource>());
  char buf[16];
  EXPECT_EQ(reader.ReadLine(buf, sizeof buf), 2u);
  EXPECT_FALSE(reader.failed());
  // The "b" has no line end yet, so the reader asks the source for more and meets the error. It
  // still hands over the byte it has, which means a caller must check failed() even after a read
  // that returned something.
  EXPECT_EQ(reader.ReadLine(buf, sizeof buf), 1u);  // "b", then the error
  EXPECT_TRUE(reader.failed());
  EXPECT_EQ(reader.status().io().ToString(), "read in: Input/output error");
  EXPECT_EQ(reader.ReadLine(buf, sizeof buf), 0u);
}

using testing::MemorySink;

TEST(TextWriter, StoresEachLineFeedAsCrLf) {
  std::string out;
  TextWriter writer(std::make_unique<MemorySink>(&out));
  EXPECT_TRUE(writer.Write("ab\ncd"));
  EXPECT_TRUE(writer.WriteByte('\n'));
  EXPECT_TRUE(writer.Write(std::string(100000, 'z') + "\n"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(out, "ab\r\ncd\r\n" + std::string(100000, 'z') + "\r\n");
  // The line feed sent through WriteByte counts like those inside a text: "ab", "cd" and the long
  // line make three.
  EXPECT_EQ(writer.complete_lines(), 3u);
}

TEST(TextWriter, FailureCountsOnlyTheLinesThatReachedTheSink) {
  std::string out;
  // Room for "l1\r\n" and half of the second line.
  TextWriter writer(std::make_unique<MemorySink>(&out, 6));
  EXPECT_TRUE(writer.Write("l1\nl2\nl3\n"));  // buffered: no failure yet
  // The sink takes six bytes, and the failure shows only when the buffer is flushed. A successful
  // Write is therefore no proof that its bytes were stored; the result of Close has to be checked.
  EXPECT_FALSE(writer.Close());
  EXPECT_TRUE(writer.failed());
  // "l2" reached the sink without its CR LF, so it is not a complete line.
  EXPECT_EQ(writer.complete_lines(), 1u);
  EXPECT_EQ(out, "l1\r\nl2");
  EXPECT_FALSE(writer.Write("more"));
}

}  // namespace
}  // namespace novark::converter
