// The viewer on data files that are not what a completed conversion writes,
// and on a data file that changes while the viewer runs. Whatever the file
// holds, every record shown is the line that stands at the viewer's position
// in the file, and no step leaves the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/record_file_model.h"
#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::ModelLines;
using testing::Sj;
using testing::U8;
using testing::ViewerOnFile;

constexpr int kTokyo = 12;

// Holds the record on show against the file's bytes: it is line RecordNumber
// as a read delivers it, and the read ended where the file now stands.
void ExpectShownLineInPlace(const Viewer& viewer, std::string_view bytes) {
  const auto lines = ModelLines(bytes, kLineReadLimit - 1);
  const std::int64_t start = viewer.DataFile.Tell() - viewer.CurrentLineLength;
  const int index = testing::ModelLineIndex(lines, start);
  ASSERT_GE(index, 0) << "the record was read from inside a line, at " << start;
  const testing::ModelLine& line = lines[static_cast<std::size_t>(index)];
  EXPECT_EQ(line.on_disk, viewer.CurrentLineLength);
  EXPECT_EQ(std::string(viewer.LineBuffer, line.text.size()), line.text);
  EXPECT_EQ(viewer.LineBuffer[line.text.size()], '\0');
  EXPECT_GE(viewer.RecordNumber, 1);
  EXPECT_LE(viewer.RecordNumber, viewer.RecordCount);
  EXPECT_EQ(viewer.RecordNumber, index + 1);
}

// From the record shown (or from before line 1), Next until it stays put and
// then Previous until it stays put, each record checked in place; the walk
// must reach the last record and line 1.
void ExpectWalkThroughTheWholeFile(Viewer& viewer, std::string_view bytes) {
  const bool failed_before = ::testing::Test::HasFailure();
  std::int64_t highest = viewer.RecordNumber;
  for (void (Viewer::*step)() : {&Viewer::Button3Click, &Viewer::Button2Click}) {
    for (int guard = 0; guard < 100000; ++guard) {
      const std::int64_t before = viewer.RecordNumber;
      (viewer.*step)();
      if (viewer.RecordNumber == before) break;
      highest = std::max<std::int64_t>(highest, viewer.RecordNumber);
      ExpectShownLineInPlace(viewer, bytes);
      if (!failed_before && ::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_EQ(highest, viewer.RecordCount);
  if (viewer.RecordCount > 0) {
    EXPECT_EQ(viewer.RecordNumber, 1);
  }
}

// A record line of 19 fields in the shape the converter writes.
std::string RecordLine(const std::string& area, const std::string& city_romaji,
                       const std::string& town, std::size_t back_link) {
  return area + ",\"100  \",\"1000001\",\"ﾄｳｷｮｳﾄ\",\"ｸ\",\"ﾁｮｳ\"," +
         Sj("\"東京都\",\"千代田区\",\"") + town + "\",0,0,0,0,0,0,\"TOUKIYOUTO\",\"" +
         city_romaji + "\",\"TIYOU\"," + std::to_string(back_link) + "\r\n";
}

// Lines joined, each back-link the length of the line before.
std::string RecordLines(const std::vector<std::pair<std::string, std::string>>& cities_and_towns) {
  std::string bytes;
  std::size_t previous = 0;
  int area = 13101;
  for (const auto& [city, town] : cities_and_towns) {
    std::string line = RecordLine(std::to_string(area++), city, town, previous);
    previous = line.size() - 2;
    bytes += line;
  }
  return bytes;
}

// Bytes that no converter writes: NULs, lone CRs and LFs, 0xFF, commas and
// quotes, lead bytes without their trail byte, and one or two digits.
std::string BinaryBytes(std::size_t n) {
  const char palette[] = {'\0', '\r', '\n', ',', '"', '\xFF', '\x81', '\x9F', 'A', '1', ' ', 'a'};
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 1103515245 + 12345;
    bytes += palette[(state >> 16) % sizeof palette];
  }
  return bytes;
}

TEST(ForeignDataFiles, SearchesAndStepsShowEachRecordFromItsOwnLine) {
  const std::string converted =
      testing::ReadBytes(testing::ConvertLines(testing::TwoPrefectureLines()));
  const std::string records = converted.substr(0, converted.size() - 4);  // no end mark
  const std::size_t in_last_town = records.rfind(Sj("千代田")) + 1;       // inside 千
  const std::size_t in_fifth_line = records.find("13112", records.find("13112") + 5) + 6;
  constexpr int kAny = -2;
  std::string long_town;
  for (std::size_t i = 0; i < kLineReadLimit; ++i) long_town += Sj("町");

  struct Case {
    const char* name;
    std::string bytes;
    int record_count;
    const char* city;   // a romaji city searched
    int found;          // the line found, -1 for none
    const char* kanji;  // listed in 東京都
    std::optional<int> listed;
  };
  const Case cases[] = {
      {"an empty file", "", 0, "setagaya", -1, "世田谷区", 0},
      {"the end mark alone", "\x1a\x1a\x1a\x1a", 0, "setagaya", -1, "世田谷区", 0},
      {"a run cut off before its end mark", records, 6, "setagaya", 4, "世田谷区", 2},
      {"a run cut off inside a character of its last line", records.substr(0, in_last_town), 6,
       "setagaya", 4, "千代田区", 1},
      {"a 0x1A inside a line",
       records.substr(0, in_fifth_line) + '\x1a' + records.substr(in_fifth_line), 5,
       "setagaya kasuya", -1, "世田谷区", 1},
      {"a line longer than the read limit",
       RecordLines({{"KANDA", "a"}, {"TIYODA", long_town}, {"KANDA", "b"}, {"TIYODA", "c"}}), 4,
       "tiyo", 4, "町町", 1},  // line 2 is cut before its romaji
      {"binary bytes", BinaryBytes(3000),
       static_cast<int>(ModelLines(BinaryBytes(3000), kLineReadLimit - 1).size()), "a", kAny, "A",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerOnFile v(testing::WriteBytes(c.bytes));
    ASSERT_TRUE(v.opened);
    EXPECT_EQ(v.viewer.RecordCount, c.record_count);

    v.viewer.SplitSearchTerms(Sj(c.city));
    const int found = v.viewer.FindByReading(17, 18);
    if (c.found != kAny) {
      EXPECT_EQ(found, c.found);
    }
    if (found > 0) {
      ExpectShownLineInPlace(v.viewer, c.bytes);
    } else {
      EXPECT_EQ(v.window.messages.back(), Sj(texts::kReadingNotFound));
    }
    ExpectWalkThroughTheWholeFile(v.viewer, c.bytes);

    v.window.SelectPrefecture(kTokyo);
    v.viewer.SeekPrefecture();
    v.viewer.SplitSearchTerms(Sj(c.kanji));
    const int listed = v.viewer.ListByKanji();
    if (c.listed) {
      EXPECT_EQ(listed, *c.listed);
    }
    EXPECT_EQ(v.window.memo_lines.size(), static_cast<std::size_t>(listed));
  }
}

TEST(ForeignDataFiles, ACarriageReturnBeforeAnOpeningQuoteIsLeftOutAsTheReaderLeavesItOut) {
  // Stray CRs stand between a comma and the quote that opens the prefecture
  // and the city romaji. The reader drops them, so the fields are compared
  // as if they were not there, the same wherever the line lies in the file.
  std::string line = RecordLine("13101", "TIYODA", "c", 0);
  line.replace(line.find(",\"TIYODA"), 1, ",\r\r");
  line.replace(line.find(Sj(",\"東京都")), 1, ",\r");
  ViewerOnFile v(testing::WriteBytes(line));
  v.viewer.SplitSearchTerms("tiyoda");
  EXPECT_EQ(v.viewer.FindByReading(17, 18), 1);
  v.window.SelectPrefecture(kTokyo);
  v.viewer.SeekPrefecture();
  v.viewer.SplitSearchTerms(Sj("千代田"));
  EXPECT_EQ(v.viewer.ListByKanji(), 1);
}

// --- The data file changed while the viewer runs ---------------------------

// The viewer on a converted file whose times lie in the past, as any file
// does that was written before the viewer started; the tests then change it
// the ways a new conversion or a copy does.
class ChangedDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testing::ConvertLines(testing::TwoPrefectureLines());
    const timespec long_ago[2] = {{978307200, 0}, {978307200, 0}};  // 2001-01-01
    ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), long_ago, 0), 0);
    v_.emplace(path_);
    ASSERT_TRUE(v_->opened);
  }
  // Empties the file in place and writes `bytes` into it, as a copy written
  // over it (cp) does.
  void RewriteInPlace(const std::string& bytes) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  std::int64_t SearchCity(const std::string& text) {
    v_->Choose(1, /*romaji=*/true);
    viewer().SplitSearchTerms(Sj(text));
    return viewer().FindByReading(17, 18);
  }
  Viewer& viewer() { return v_->viewer; }
  testing::FakeViewerWindow& window() { return v_->window; }
  std::string Shown(Control c) { return U8(window().captions[c]); }

  std::string path_;
  std::optional<ViewerOnFile> v_;
};

// Three lines of another list in front of the same six: every record of the
// first file now stands elsewhere.
std::vector<std::string> LongerList() {
  std::vector<std::string> lines = {
      R"(01102,"001  ","0010000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼｷﾀｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","札幌市北区","以下に掲載がない場合",0,0,0,0,0,0)",
      R"(01102,"001  ","0010010","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼｷﾀｸ","ｷﾀ10ｼﾞｮｳﾆｼ","北海道","札幌市北区","北十条西",1,0,1,0,0,0)",
      R"(01103,"007  ","0070000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾋｶﾞｼｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","札幌市東区","以下に掲載がない場合",0,0,0,0,0,0)",
  };
  for (const std::string& line : testing::TwoPrefectureLines()) lines.push_back(line);
  return lines;
}

TEST_F(ChangedDataFile, RewrittenInPlaceAStepSaysSoAndTheNextSearchReadsTheNewFile) {
  ASSERT_EQ(SearchCity("setagaya"), 4);
  const std::string written = testing::ReadBytes(path_);
  const std::string longer = testing::ReadBytes(testing::ConvertLines(LongerList()));
  struct Round {
    void (Viewer::*step)();
    const std::string& bytes;
    int found;  // setagaya in the new file
  };
  const Round rounds[] = {{&Viewer::Button3Click, longer, 7}, {&Viewer::Button2Click, written, 4}};
  for (const Round& r : rounds) {
    RewriteInPlace(r.bytes);
    window().messages.clear();
    (viewer().*r.step)();
    ASSERT_EQ(window().messages.size(), 1u);
    EXPECT_EQ(U8(window().messages[0]), texts::kDataFileChanged);
    EXPECT_EQ(viewer().RecordNumber, 0);
    for (Control label : {Control::kLabel6, Control::kLabel7, Control::kLabel8, Control::kLabel9,
                          Control::kLabel10}) {
      EXPECT_EQ(Shown(label), "");
    }
    EXPECT_FALSE(window().enabled[Control::kButton2]);
    EXPECT_FALSE(window().enabled[Control::kButton3]);
    EXPECT_TRUE(window().enabled[Control::kButton4]);
    EXPECT_EQ(window().focused, Control::kEdit1);

    // Until the next search the steps do nothing more.
    viewer().Button3Click();
    viewer().Button2Click();
    EXPECT_EQ(window().messages.size(), 1u);
    EXPECT_EQ(viewer().RecordNumber, 0);

    // Back to first match searches the new file.
    viewer().Button4Click();
    EXPECT_EQ(viewer().RecordNumber, r.found);
    ExpectShownLineInPlace(viewer(), r.bytes);
    EXPECT_EQ(viewer().RecordCount,
              static_cast<int>(ModelLines(r.bytes, kLineReadLimit - 1).size()));
    ExpectWalkThroughTheWholeFile(viewer(), r.bytes);
    viewer().Button4Click();
  }
}

TEST_F(ChangedDataFile, EmptiedByANewConversionNothingOfTheOldFileIsShownOrFound) {
  ASSERT_EQ(SearchCity("setagaya"), 4);
  RewriteInPlace("");
  viewer().Button2Click();
  EXPECT_EQ(window().messages.back(), Sj(texts::kDataFileChanged));
  EXPECT_EQ(viewer().RecordCount, 0);
  EXPECT_EQ(SearchCity("setagaya"), -1);
  viewer().Button3Click();  // before line 1 of an empty file
  EXPECT_EQ(viewer().RecordNumber, 0);
  window().SelectPrefecture(kTokyo);
  viewer().SeekPrefecture();
  viewer().SplitSearchTerms(Sj("世田谷区"));
  EXPECT_EQ(viewer().ListByKanji(), 0);
  EXPECT_EQ(viewer().DataFile.Tell(), 0);
}

TEST(ChangedForeignDataFile, ShortenedUnderTheRecordShownItSaysSoThoughTheTextStandsElsewhere) {
  // Line 3 is shown; the file is rewritten one byte shorter, with the same
  // line 3 one byte earlier. The record no longer stands where it was read.
  const std::string path = testing::WriteBytes("a\r\nbb\r\nc\r\n");
  const timespec long_ago[2] = {{978307200, 0}, {978307200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), long_ago, 0), 0);
  ViewerOnFile v(path);
  v.window.messages.clear();  // the file has no end mark
  v.viewer.SplitSearchTerms("c");
  ASSERT_EQ(v.viewer.FindByReading(1, 0), 3);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "x\r\ny\r\nc\r\n";
  v.viewer.Button2Click();
  ASSERT_EQ(v.window.messages.size(), 1u);
  EXPECT_EQ(U8(v.window.messages[0]), texts::kDataFileChanged);
  EXPECT_EQ(v.viewer.RecordNumber, 0);
}

TEST_F(ChangedDataFile, RewrittenWithTheSameRecordsBrowsingGoesOn) {
  ASSERT_EQ(SearchCity("setagaya"), 4);
  RewriteInPlace(testing::ReadBytes(path_));
  viewer().Button3Click();
  EXPECT_TRUE(window().messages.empty());
  EXPECT_EQ(viewer().RecordNumber, 5);
  EXPECT_EQ(Shown(Control::kLabel9), "\"粕谷\"");
}

TEST_F(ChangedDataFile, ReplacedByRenameAStepSaysSoAndTheViewerReadsTheNewFile) {
  // A finished conversion renames its new file over the name.
  ASSERT_EQ(SearchCity("setagaya"), 4);
  const std::string longer = testing::ConvertLines(LongerList());
  const std::string longer_bytes = testing::ReadBytes(longer);
  ASSERT_EQ(std::rename(longer.c_str(), path_.c_str()), 0);
  viewer().Button3Click();
  ASSERT_EQ(window().messages.size(), 1u);
  EXPECT_EQ(U8(window().messages[0]), texts::kDataFileChanged);
  EXPECT_EQ(viewer().RecordNumber, 0);
  EXPECT_EQ(Shown(Control::kLabel9), "");
  EXPECT_EQ(viewer().RecordCount, 9);

  // From then on the new file is read: Back to first match, and browsing.
  viewer().Button4Click();
  EXPECT_EQ(viewer().RecordNumber, 7);
  ExpectShownLineInPlace(viewer(), longer_bytes);
  ExpectWalkThroughTheWholeFile(viewer(), longer_bytes);

  // The same records renamed over it again: the record shown still stands.
  ASSERT_EQ(SearchCity("setagaya"), 7);
  const std::string same = testing::WriteBytes(longer_bytes);
  ASSERT_EQ(std::rename(same.c_str(), path_.c_str()), 0);
  viewer().Button3Click();
  EXPECT_EQ(window().messages.size(), 1u);
  EXPECT_EQ(viewer().RecordNumber, 8);
  EXPECT_EQ(Shown(Control::kLabel9), "\"粕谷\"");
}

TEST_F(ChangedDataFile, ReplacedByRenameASearchAndAListingReadTheNewFile) {
  const std::string longer = testing::ConvertLines(LongerList());
  ASSERT_EQ(std::rename(longer.c_str(), path_.c_str()), 0);
  EXPECT_EQ(SearchCity("setagaya"), 7);
  EXPECT_TRUE(window().messages.empty());
  window().SelectPrefecture(0);  // 北海道: three more records in the new file
  viewer().SeekPrefecture();
  viewer().SplitSearchTerms(Sj("札幌市"));
  EXPECT_EQ(viewer().ListByKanji(), 5);
}

TEST_F(ChangedDataFile, AConversionStillRunningShowsTheLinesWrittenSoFarAndThenTheRest) {
  const std::string whole = testing::ReadBytes(path_);
  const std::size_t three_lines = whole.find("13112");
  RewriteInPlace(whole.substr(0, three_lines + 20));  // half of line 4 written
  ASSERT_EQ(SearchCity("hakodate"), 3);
  viewer().Button3Click();
  EXPECT_EQ(viewer().RecordNumber, 4);
  EXPECT_EQ(viewer().RecordCount, 4);
  viewer().Button2Click();  // the half line has no back-link yet
  EXPECT_EQ(viewer().RecordNumber, 3);
  ExpectShownLineInPlace(viewer(), whole.substr(0, three_lines + 20));

  // The run goes on: the same bytes, and more after them.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  const std::string rest = whole.substr(three_lines + 20);
  ASSERT_EQ(::write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  ::close(fd);
  ExpectWalkThroughTheWholeFile(viewer(), whole);
  EXPECT_EQ(viewer().RecordCount, 6);
  EXPECT_TRUE(window().messages.empty());
}

TEST_F(ChangedDataFile, AListingAfterTheFileChangedUnderItsSeekListsTheNewFile) {
  window().SelectPrefecture(kTokyo);
  viewer().SeekPrefecture();
  RewriteInPlace(testing::ReadBytes(testing::ConvertLines(LongerList())));
  viewer().SplitSearchTerms(Sj("世田谷区"));
  EXPECT_EQ(viewer().ListByKanji(), 2);
  std::vector<std::string> listed;
  for (const std::string& line : window().memo_lines) listed.push_back(U8(line));
  EXPECT_EQ(listed, (std::vector<std::string>{"158-0083 東京都 世田谷区 奥沢",
                                              "157-0063 東京都 世田谷区 粕谷"}));
}

}  // namespace
}  // namespace novark::viewer
