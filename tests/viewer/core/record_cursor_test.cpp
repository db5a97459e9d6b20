// The record cursor with no window: what a search finds, where a step lands,
// what a listing lists, a changed or incomplete file, and record numbers and
// positions beyond 32 bits.
#include "viewer/core/record_cursor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "common/sjis_bytes.h"
#include "tests/support/record_file_model.h"
#include "tests/support/record_files.h"
#include "viewer/core/search_terms.h"

namespace novark::viewer {
namespace {

using testing::Sj;
using testing::U8;

// Searches `text` as the window does for the item of the romaji or kana
// mode: split into terms, the second compared when the item has a second
// field.
std::int64_t Find(RecordCursor& cursor, int item, bool romaji, const std::string& text) {
  const SplitTerms terms = SplitInput(text);
  const FieldSelection fields = SelectFields(item, romaji);
  return cursor.FindFirst(MakeReadingQuery(fields.search_field, fields.second_field, terms.first,
                                           terms.second, terms.two_terms));
}

class CursorOnTwoPrefectures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cursor.Open(path)); }
  std::string path = testing::ConvertLines(testing::TwoPrefectureLines());
  RecordCursor cursor;
};

TEST_F(CursorOnTwoPrefectures, FindsTheFirstRecordWhoseFieldsBeginWithTheTerms) {
  enum Item { kPrefecture, kCity, kTown, kPostal };
  struct Case {
    Item item;
    bool romaji;
    const char* text;
    int line;
  };
  const Case cases[] = {
      {kCity, true, "setagaya", 4},
      {kCity, true, "SETAGAYA kasuya", 5},
      {kCity, true, "setagaya ", 4},
      {kCity, true, "setagaya kasuya  ", 5},
      {kCity, true, " kasuya", 5},  // an empty first term passes every line
      {kCity, true, "setagaya tiyoda", -1},
      {kPrefecture, true, "hotu", 1},
      {kPrefecture, true, "toukiyouto tiyoda", 6},
      {kPrefecture, true, "hotukaidou hakodate", 3},
      {kTown, true, "tiyoda", 6},
      {kTown, true, "kasuya okusawa", 5},  // no second field: the first term alone
      {kPostal, true, "100", 6},
      {kPostal, false, "0640941", 2},
      {kPostal, true, "157 x", 5},
      {kCity, false, "ｾﾀｶﾞﾔ", 4},
      {kTown, false, "ｶｽﾔ", 5},
      {kPrefecture, false, "ﾄｳｷｮｳﾄ ﾁﾖﾀﾞ", 6},
      {kCity, false, "setagaya", -1},
      {kCity, true, "setagayakuu", -1},  // longer than the value
      {kCity, true, "zzz", -1},
      {kCity, true, "shibuya", -1},  // read as Hepburn too: still nowhere
      {kCity, true, "chiyoda", 6},   // found only when read as Hepburn
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(cursor, c.item, c.romaji, Sj(c.text)), c.line) << c.text;
    EXPECT_EQ(cursor.record(), c.line < 0 ? 0 : c.line) << c.text;
    EXPECT_EQ(cursor.where(),
              c.line < 0 ? RecordCursor::Where::kBeforeFirst : RecordCursor::Where::kOnRecord)
        << c.text;
  }
}

TEST_F(CursorOnTwoPrefectures, StepsFromTheRecordFoundToBothEnds) {
  const std::string bytes = testing::ReadBytes(path);
  const auto lines = testing::ModelLines(bytes, kLineReadLimit - 1);
  ASSERT_EQ(lines.size(), 6u);
  auto expect_on = [&](int record) {
    const testing::ModelLine& line = lines[static_cast<std::size_t>(record) - 1];
    EXPECT_EQ(cursor.record(), record);
    EXPECT_EQ(std::string(cursor.line_buffer()), line.text);
    EXPECT_EQ(cursor.Tell(), line.start + line.on_disk);
    EXPECT_EQ(cursor.current_line_length(), line.on_disk);
  };
  EXPECT_FALSE(cursor.Next());  // nothing to step from yet
  EXPECT_FALSE(cursor.Previous());

  ASSERT_EQ(Find(cursor, 1, true, "setagaya"), 4);
  expect_on(4);
  for (int record = 5; record <= 6; ++record) {
    ASSERT_TRUE(cursor.Next());
    expect_on(record);
  }
  EXPECT_FALSE(cursor.Next());  // the end mark is no record
  expect_on(6);
  for (int record = 5; record >= 1; --record) {
    ASSERT_TRUE(cursor.Previous());
    expect_on(record);
  }
  EXPECT_FALSE(cursor.Previous());
  expect_on(1);

  // After a miss, Next reads line 1 and Previous has nothing.
  ASSERT_EQ(Find(cursor, 1, true, "nowhere"), -1);
  EXPECT_EQ(cursor.Tell(), 0);
  EXPECT_FALSE(cursor.Previous());
  ASSERT_TRUE(cursor.Next());
  expect_on(1);
  EXPECT_EQ(cursor.CountRecords(), 6);
}

TEST_F(CursorOnTwoPrefectures, BlanksAroundTheTermOfAOneFieldItemAreNoPartOfIt) {
  struct Case {
    int item;
    bool romaji;
    const char* text;
    std::int64_t record;
  };
  const Case cases[] = {
      {2, true, " okusawa", 4},  {2, true, "okusawa ", 4},        {2, true, "　okusawa", 4},
      {2, false, " ｵｸｻﾜ", 4},    {3, true, " 1580083", 4},        {3, true, "1580083 ", 4},
      {3, true, " 158-0083", 4}, {2, true, " kasuya okusawa", 5},  // the first word alone
      {2, true, " ", -1},        {3, false, "　 ", -1},            // nothing but blanks
      {1, true, " okusawa", 4},  // two fields: the empty city term matches any city
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(cursor, c.item, c.romaji, testing::Sj(c.text)), c.record) << c.text;
  }
}

TEST_F(CursorOnTwoPrefectures, FindNextGoesOnFromTheRecordItStandsOn) {
  // Cities beginning with SETAGAYA are lines 4 and 5; line 1 holds HOTUKAIDOU.
  const ReadingQuery setagaya{17, 0, "SETAGAYA", {}};
  EXPECT_EQ(cursor.FindNext(setagaya), -1);  // nothing to go on from yet
  ASSERT_EQ(cursor.FindFirst(setagaya), 4);
  EXPECT_EQ(cursor.FindNext(setagaya), 5);
  EXPECT_NE(std::string(cursor.line_buffer()).find("\"1570063\""), std::string::npos);
  ASSERT_TRUE(cursor.Previous());  // browsing goes on from a FindNext hit
  EXPECT_EQ(cursor.record(), 4);
  EXPECT_EQ(cursor.FindNext(setagaya), 5);
  EXPECT_EQ(cursor.FindNext(setagaya), -1);
  EXPECT_EQ(cursor.where(), RecordCursor::Where::kNowhere);
  // From before line 1 (after a miss) it reads from line 1.
  ASSERT_EQ(cursor.FindFirst({17, 0, "NOWHERE", {}}), -1);
  EXPECT_EQ(cursor.FindNext({16, 0, "hotu", {}}), 1);
  EXPECT_EQ(cursor.FindNext({16, 0, "hotu", {}}), 2);
}

TEST(CursorAtTheEnd, NextOverNothingButCarriageReturnsStaysOnTheLastRecord) {
  // CR bytes before the end mark are no line: Next finds nothing and the
  // cursor still stands right after the last record.
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(testing::WriteBytes("a,1\r\nb,2\r\n\r\r\r\x1a\x1a\x1a\x1a")));
  ASSERT_EQ(cursor.FindFirst({2, 0, "2", {}}), 2);
  EXPECT_FALSE(cursor.Next());
  EXPECT_EQ(cursor.Tell(), 10);
  EXPECT_EQ(cursor.record(), 2);
  ASSERT_TRUE(cursor.Previous());
  EXPECT_EQ(std::string(cursor.line_buffer()), "a,1\n");
}

// Lists into a vector, as UTF-8 lines.
class VectorSink final : public ListingSink {
 public:
  void Listed(const FieldBuffer& fields) override {
    char line[kResultLineSize];
    lines.push_back(U8(FormatListedLine(fields, line)));
  }
  std::vector<std::string> lines;
};

TEST_F(CursorOnTwoPrefectures, ListsAPrefecturesRecordsWithEveryTermFromItsFirst) {
  struct Case {
    const char* prefecture;
    const char* first;
    const char* second;
    std::vector<std::string> listed;
    bool ended_at_other;
  };
  const Case cases[] = {
      {"北海道",
       "札幌市中央区",
       "",
       {"060-0000 北海道 札幌市中央区 以下に掲載がない場合", "064-0941 北海道 札幌市中央区 旭ケ丘"},
       true},
      {"北海道", "", "旭ケ丘", {"064-0941 北海道 札幌市中央区 旭ケ丘"}, true},
      {"北海道", "", "", {}, true},  // no term: nothing listed
      {"東京都", "世田谷区", "奥沢", {"158-0083 東京都 世田谷区 奥沢"}, false},
      {"東京都", "博多", "", {}, false},  // the file's last prefecture ends at its end
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(cursor.SeekPrefecture(Sj(c.prefecture))) << c.prefecture;
    EXPECT_EQ(U8(cursor.key()), c.prefecture);
    EXPECT_EQ(cursor.where(), RecordCursor::Where::kAtPrefecture);
    VectorSink sink;
    FieldBuffer fields;
    const ListingResult result = cursor.ListPrefecture(Sj(c.first), Sj(c.second), fields, sink);
    EXPECT_EQ(sink.lines, c.listed) << c.first;
    EXPECT_EQ(result.count, static_cast<std::int64_t>(c.listed.size())) << c.first;
    EXPECT_EQ(result.ended_at_other_prefecture, c.ended_at_other) << c.first;
    EXPECT_EQ(cursor.where(), RecordCursor::Where::kNowhere);
  }
  // A listing needs a seek right before it.
  VectorSink sink;
  FieldBuffer fields;
  EXPECT_EQ(cursor.ListPrefecture(Sj("奥沢"), "", fields, sink).count, 0);
  EXPECT_FALSE(cursor.SeekPrefecture(Sj("大阪府")));
  EXPECT_EQ(cursor.where(), RecordCursor::Where::kPrefectureMissing);
  EXPECT_FALSE(cursor.SeekPrefecture(""));
}

TEST(CursorOnForeignLines, ALineWithoutTheSecondFieldNeverMatchesOnAnEarlierValue) {
  // Line 2 is cut after the city romaji: it has no town field. The town of
  // line 1 matches the second term, so a copy kept from line 1 would match.
  const std::string bytes =
      "1,\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",0,0,0,0,0,0,\"P\",\"KASUGAI\",\"OKUSAWA\","
      "0\r\n"
      "2,\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",0,0,0,0,0,0,\"P\",\"SETAGAYA\"\r\n"
      "\x1a\x1a\x1a\x1a";
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(testing::WriteBytes(bytes)));
  EXPECT_EQ(Find(cursor, 1, true, "setagaya okusawa"), -1);
  EXPECT_EQ(Find(cursor, 1, true, "setagaya"), 2);
}

TEST(CursorScan, FindsWhatALineByLineReadingFindsWhereverTheLinesLie) {
  // Over several read blocks, lines in every shape the scan treats apart,
  // each holding the value a term is first found in: a stray CR inside the
  // value, a lower-case value, a value past the cut of a line longer than
  // the line buffer, CR bytes before the opening quote, a NUL inside the
  // value, a line ending in LF alone, and a value after a 0x1A.
  auto line = [](int i, std::string value) {
    std::string text = std::to_string(10000 + i) +
                       ",\"x\",\"1\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",0,0,0,0,0,0,\"P\",\"" +
                       value + "\",\"TOWN" + std::to_string(i % 50) + "\",0";
    return text + (i % 7 == 0 ? "\n" : "\r\n");
  };
  std::string bytes;
  for (int i = 0; i < 9000; ++i) {
    std::string value = "KITA" + std::to_string(i);
    if (i == 100) value = "STRAY\rTERM";
    if (i == 3000) value = "lowerval";
    if (i == 4500 || i == 4600) value = "LONGPAST";
    if (i == 6000) value = std::string("NU\0LVAL", 7);
    if (i == 6001) value = "NULVALX";
    if (i == 8600) value = "SECONDHALF";
    std::string text = line(i, value);
    if (i == 4500) text.insert(0, std::string(3 * kLineReadLimit, 'w') + ",");
    if (i == 5000) text.replace(text.find(",\"KITA"), 2, ",\r\r\"CRQUOTE");
    if (i == 8500) bytes += "tail,SECONDHALF\x1a";
    bytes += text;
  }
  const std::string path = testing::WriteBytes(bytes);
  const auto lines = testing::ModelLines(bytes, kLineReadLimit - 1);
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(path));

  const char* const terms[] = {"strayterm", "STRAY",  "LOWERVAL",   "longpast",
                               "crquote",   "nulval", "secondhalf", "kita8499",
                               "KITA1",     "town49", "zz",         ""};
  for (const char* term : terms) {
    for (int field : {17, 18}) {
      std::int64_t expected = -1;
      for (std::size_t i = 0; i < lines.size() && expected < 0; ++i) {
        const std::string value = testing::ModelFieldValue(lines[i].text, field, kFieldCopySize);
        if (StartsWithIgnoringCase(value.c_str(), term))
          expected = static_cast<std::int64_t>(i) + 1;
      }
      EXPECT_EQ(cursor.FindFirst({field, 0, term, {}}), expected) << term << " in " << field;
      if (expected > 0) {
        const testing::ModelLine& found = lines[static_cast<std::size_t>(expected) - 1];
        EXPECT_EQ(std::string(cursor.line_buffer()), found.text) << term;
        EXPECT_EQ(cursor.Tell(), found.start + found.on_disk) << term;
      }
    }
  }
  // A second term, looked for when the first is empty.
  EXPECT_EQ(cursor.FindFirst({17, 18, "", "town49"}), 50);
  EXPECT_EQ(cursor.CountRecords(), static_cast<std::int64_t>(lines.size()));
}

TEST(CursorIncompleteFile, ARecordFileWithoutItsEndMarkIsReadAndSaysSo) {
  const std::string whole =
      testing::ReadBytes(testing::ConvertLines(testing::TwoPrefectureLines()));
  struct Case {
    const char* name;
    std::string bytes;
    bool complete;
  };
  const Case cases[] = {
      {"a finished conversion", whole, true},
      {"an empty file", "", true},
      {"no end mark", whole.substr(0, whole.size() - 4), false},
      {"half an end mark", whole.substr(0, whole.size() - 2), false},
      {"cut in its last line", whole.substr(0, whole.size() - 30), false},
  };
  for (const Case& c : cases) {
    RecordCursor cursor;
    ASSERT_TRUE(cursor.Open(testing::WriteBytes(c.bytes))) << c.name;
    EXPECT_EQ(cursor.complete(), c.complete) << c.name;
    if (!c.bytes.empty()) {
      EXPECT_EQ(Find(cursor, 1, true, "setagaya"), 4) << c.name;
    }
  }
}

TEST(CursorChangedFile, ANewFileRenamedOverTheNameIsReadFromTheNextStepOrSearch) {
  const std::string path = testing::ConvertLines(testing::TwoPrefectureLines());
  std::vector<std::string> longer = {
      R"(01102,"001  ","0010000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼｷﾀｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","札幌市北区","以下に掲載がない場合",0,0,0,0,0,0)"};
  for (const std::string& line : testing::TwoPrefectureLines()) longer.push_back(line);
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(path));
  ASSERT_EQ(cursor.CountRecords(), 6);
  ASSERT_EQ(Find(cursor, 1, true, "setagaya"), 4);

  const std::string other = testing::ConvertLines(longer);
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  EXPECT_FALSE(cursor.CatchUp());  // line 4 is another line now
  EXPECT_EQ(cursor.where(), RecordCursor::Where::kNowhere);
  EXPECT_EQ(cursor.record_count(), 7);
  EXPECT_FALSE(cursor.Next());
  EXPECT_EQ(Find(cursor, 1, true, "setagaya"), 5);
  EXPECT_TRUE(cursor.CatchUp());  // nothing changed since
  ASSERT_TRUE(cursor.Next());
  EXPECT_EQ(cursor.record(), 6);

  // The name gone: the file opened is read on.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  EXPECT_TRUE(cursor.CatchUp());
  EXPECT_TRUE(cursor.Previous());
  EXPECT_EQ(cursor.record(), 5);
}

// --- Record numbers and positions beyond 32 bits -----------------------------

TEST(CursorBeyond32Bits, RecordNumbersStepPastTwoToTheThirtyOne) {
  const std::string path = testing::ConvertLines(testing::TwoPrefectureLines());
  const auto lines = testing::ModelLines(testing::ReadBytes(path), kLineReadLimit - 1);
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(path));
  // Line 2 numbered as the last line a signed 32-bit count can hold.
  ASSERT_TRUE(cursor.MoveTo(INT_MAX, lines[1].start));
  ASSERT_TRUE(cursor.Next());
  EXPECT_EQ(cursor.record(), std::int64_t{INT_MAX} + 1);
  ASSERT_TRUE(cursor.Next());
  EXPECT_EQ(cursor.record(), std::int64_t{INT_MAX} + 2);
  ASSERT_TRUE(cursor.Previous());
  ASSERT_TRUE(cursor.Previous());
  EXPECT_EQ(cursor.record(), INT_MAX);
  EXPECT_EQ(std::string(cursor.line_buffer()), lines[1].text);
}

TEST(CursorBeyond32Bits, PositionsBeyondFourGibibytesInASparseFile) {
  // 4 GiB and a little of nothing, then three records: no disk space taken.
  constexpr std::int64_t kFourGiB = std::int64_t{1} << 32;
  const std::string records = testing::ReadBytes(
      testing::ConvertLines({testing::TwoPrefectureLines()[3], testing::TwoPrefectureLines()[4],
                             testing::TwoPrefectureLines()[5]}));
  const std::string path = testing::TestDirectory() + "/sparse.csv";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::int64_t first = kFourGiB + 1000;
  ASSERT_EQ(::pwrite(fd, "\n", 1, first - 1), 1);
  ASSERT_EQ(::pwrite(fd, records.data(), records.size(), first),
            static_cast<ssize_t>(records.size()));
  ::close(fd);
  const auto lines = testing::ModelLines(records, kLineReadLimit - 1);

  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(path));
  EXPECT_TRUE(cursor.complete());
  const std::int64_t record = std::int64_t{INT_MAX} + 5;
  ASSERT_TRUE(cursor.MoveTo(record, first));
  EXPECT_EQ(cursor.Tell(), first + lines[0].on_disk);
  ASSERT_TRUE(cursor.Next());
  ASSERT_TRUE(cursor.Next());
  EXPECT_EQ(cursor.record(), record + 2);
  EXPECT_EQ(cursor.Tell(), first + lines[0].on_disk + lines[1].on_disk + lines[2].on_disk);
  EXPECT_FALSE(cursor.Next());
  ASSERT_TRUE(cursor.Previous());
  EXPECT_EQ(cursor.record(), record + 1);
  EXPECT_EQ(cursor.Tell(), first + lines[0].on_disk + lines[1].on_disk);
  EXPECT_EQ(U8(std::string(cursor.line_buffer())), U8(lines[1].text));
  ::unlink(path.c_str());
}

}  // namespace
}  // namespace novark::viewer
