// The one reader of a record line: fields, values and the back-link.
#include "format/record_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "format/record_format.h"

namespace novark::format {
namespace {

// Field k of a line, one byte at a time: after k - 1 commas, up to the next
// comma; the line ends at its LF.
std::optional<std::string> FieldOneByOne(std::string_view line, int field) {
  line = line.substr(0, line.find('\n'));
  std::size_t at = 0;
  for (int k = 1; k < field; ++k) {
    at = line.find(',', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  return std::string(line.substr(at, line.find(',', at) - at));
}

TEST(FieldReader, FindsEveryFieldAsAByteByByteCountDoesAtEveryOffset) {
  // Commas at varied distances, so that they fall on every position of a
  // sixteen-byte group, runs of them included; an LF ends the line before
  // the commas after it.
  std::string line;
  for (int i = 0; i < 40; ++i) line += std::string(static_cast<std::size_t>(i % 7), 'x') + ",";
  line += ",,\"tail\"\n,after,the,line,feed";
  for (std::size_t start = 0; start < 20; ++start) {
    const std::string_view from = std::string_view(line).substr(start);
    FieldReader walk(from);  // one reader walking forwards
    for (int field = 1; field <= 46; ++field) {
      const std::optional<std::string> expected = FieldOneByOne(from, field);
      FieldReader reader(from);
      ASSERT_EQ(reader.Seek(field), expected.has_value()) << start << ", field " << field;
      ASSERT_EQ(walk.Seek(field), expected.has_value()) << start << ", field " << field;
      if (expected) {
        EXPECT_EQ(reader.Text(), *expected) << start << ", field " << field;
        EXPECT_EQ(walk.Text(), *expected) << start << ", field " << field;
      }
    }
  }
}

TEST(FieldReader, ValueSkipsOneOpeningQuoteAndEndsAtACommaQuoteOrTheLineEnd) {
  struct Case {
    const char* name;
    std::string line;
    int field;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"a quoted field", R"(13101,"100  ","1000001","ﾄｳｷｮｳﾄ")", 3, "1000001"},
      {"an unquoted field", R"(13101,"100  ","1000001")", 1, "13101"},
      {"the last field", "1,\"a\",89\r\n", 3, "89"},
      {"an empty quoted field", R"(1,"","3")", 2, ""},
      {"an empty unquoted field", "1,,3", 2, ""},
      {"bytes after the closing quote", R"(1,"ab"cd,3)", 2, "ab"},
      {"a quote inside an unquoted value", R"(1,ab"cd,3)", 2, "ab"},
      // Every comma counts, inside quotes too, as the converter counts them.
      {"a comma inside quotes", R"(1,"a,b",c)", 3, "b"},
      {"CR bytes left out", "1,\r\"a\rb\r\",c", 2, "ab"},
      {"a NUL is a byte", std::string("1,\"a\0b\"", 7), 2, std::string("a\0b", 3)},
      {"no such field", "1,2,3", 4, std::nullopt},
      {"no field after the LF", "1,2\n,3", 3, std::nullopt},
      {"a lone quote", "1,\"", 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldValue(c.line, c.field), c.value) << c.name;
  }
}

TEST(FieldReader, ValueEndsWhereverItsStopFallsInASixteenByteGroup) {
  for (char stop : {',', '"', '\n', '\r'}) {
    for (std::size_t at = 0; at < 40; ++at) {
      std::string line = "1," + std::string(40, 'x') + ",after";
      line[2 + at] = stop;
      // A CR is left out and the value goes on, and so is a quote that
      // opens the field; the others end it.
      const bool left_out = stop == '\r' || (stop == '"' && at == 0);
      const std::size_t expected = left_out ? 39 : at;
      EXPECT_EQ(FieldValue(line, 2)->size(), expected) << int{stop} << " at " << at;
    }
  }
}

TEST(FieldReader, CopyValueCutsToTheCapacityAndEndsWithANul) {
  const std::string line = "1,\"" + std::string(200, 'a') + "\r" + std::string(10, 'b') + "\",3";
  FieldReader reader(line);
  ASSERT_TRUE(reader.Seek(2));
  char copy[128];
  EXPECT_EQ(reader.CopyValue(copy, sizeof copy), 127u);
  EXPECT_EQ(std::string(copy), std::string(127, 'a'));
  char wide[256];
  EXPECT_EQ(reader.CopyValue(wide, sizeof wide), 210u);  // the CR left out
  EXPECT_EQ(std::string(wide), std::string(200, 'a') + std::string(10, 'b'));
  ASSERT_FALSE(reader.Seek(4));
  EXPECT_EQ(reader.CopyValue(copy, sizeof copy), 0u);
  EXPECT_STREQ(copy, "");
}

TEST(BackLink, IsTheLastFieldHoweverManyFieldsTheLineHas) {
  EXPECT_EQ(BackLinkText("1,\"2\",\"3\",0,0,0,\"A\",\"B\",\"C\",89\r\n"), "89");
  EXPECT_EQ(BackLinkText("1,\"a,b\",\"A\",\"B\",\"C\",89\n"), "89");  // a comma inside quotes
  EXPECT_EQ(BackLinkText("1,\"A\",\"B\",\"C\",89"), "89");
  EXPECT_EQ(BackLinkText("89"), "89");
  EXPECT_EQ(BackLinkText("1,2,\n3"), "");
}

TEST(BackLink, BytesOnDiskAreItsValueAndTheLineEndIn64Bits) {
  constexpr std::int64_t kMax = kMaxBackLinkValue;
  struct Case {
    const char* text;
    std::int64_t bytes;
  };
  const Case cases[] = {
      {"0", 2},
      {"89", 91},
      {" \t+7", 9},  // as atol reads it
      {"12\r", 14},
      {"", 2},
      {"x", 2},
      {"-5", -3},
      // A line longer than 2 GiB, in a file of more than 4 GiB.
      {"2147483647", std::int64_t{2147483647} + 2},
      {"99999999999", 100000000001},
      // Beyond any file: held, so nothing computed from it overflows.
      {"99999999999999999999999999", kMax + 2},
      {"-99999999999999999999999999", -kMax + 2},
  };
  for (const Case& c : cases) EXPECT_EQ(BackLinkBytes(c.text), c.bytes) << c.text;
}

TEST(BackLink, LeadsOnlyToAPlaceBeforeTheLineWithinTheFile) {
  constexpr std::int64_t kFiveGiB = std::int64_t{5} << 30;
  constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t line_start;
    std::int64_t previous_bytes;
    std::optional<std::int64_t> start;
  };
  const Case cases[] = {
      {100, 91, 9},
      {100, 100, 0},
      {100, 101, std::nullopt},  // before the file's start
      {100, 0, std::nullopt},    // not before the line
      {100, -3, std::nullopt},
      {kFiveGiB + 91, 91, kFiveGiB},
      {kFiveGiB, kFiveGiB - 2, 2},
      {kLast, BackLinkBytes("99999999999999999999999999"), kLast - kMaxBackLinkValue - 2},
      {0, BackLinkBytes("-99999999999999999999999999"), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviousLineStart(c.line_start, c.previous_bytes), c.start)
        << c.line_start << " - " << c.previous_bytes;
  }
}

}  // namespace
}  // namespace novark::format
