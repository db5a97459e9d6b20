// Previous (Button2Click), Next (Button3Click) and Back to first match
// (Button4Click).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::Sj;
using testing::U8;
using testing::ViewerOnFile;

class Browsing : public ::testing::Test {
 protected:
  void SearchCity(const std::string& text) {
    v.Choose(1, /*romaji=*/true);
    v.viewer.SplitSearchTerms(Sj(text));
    v.viewer.FindByReading(v.viewer.SearchField, v.viewer.SecondField);
  }
  std::string Shown(Control c) { return U8(v.window.captions[c]); }
  ViewerOnFile v{testing::ConvertLines(testing::TwoPrefectureLines())};
};

TEST_F(Browsing, StepsThroughTheFileWithTheButtonsEnabledAsTheEndsAllow) {
  enum Action { kPrevious, kNext };
  enum State { kOff, kOn, kSame };
  struct Step {
    Action action;
    int record;
    const char* postal;
    State previous;  // Button2 afterwards
    State next;      // Button3 afterwards
  };
  const Step steps[] = {
      {kPrevious, 1, "\"060-0000\"", kOff, kOn},  // at line 1: shown again
      {kPrevious, 1, "\"060-0000\"", kOff, kOn},  // the Up key with Button2 disabled
      {kNext, 2, "\"064-0941\"", kOn, kOn},
      {kNext, 3, "\"040-0000\"", kOn, kOn},
      {kPrevious, 2, "\"064-0941\"", kOn, kOn},  // Next then Previous: back where it was
      {kNext, 3, "\"040-0000\"", kOn, kOn},
      {kNext, 4, "\"158-0083\"", kOn, kOn},
      {kNext, 5, "\"157-0063\"", kOn, kOn},
      {kNext, 6, "\"100-0001\"", kOn, kOn},   // the last record; the end mark never shows
      {kNext, 6, "\"100-0001\"", kOn, kOff},  // nothing after it
      {kNext, 6, "\"100-0001\"", kOn, kOff},
      {kPrevious, 5, "\"157-0063\"", kOn, kOn},
  };
  SearchCity("satuporo");
  ASSERT_EQ(v.viewer.RecordNumber, 1);
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "step to " << s.record);
    if (s.action == kPrevious) {
      v.viewer.Button2Click();
    } else {
      v.viewer.Button3Click();
    }
    EXPECT_EQ(v.viewer.RecordNumber, s.record);
    EXPECT_EQ(Shown(Control::kLabel6), s.postal);
    EXPECT_EQ(Shown(Control::kLabel10), "レコード位置＝ " + std::to_string(s.record));
    EXPECT_EQ(v.window.enabled[Control::kButton2], s.previous == kOn);
    EXPECT_EQ(v.window.enabled[Control::kButton3], s.next == kOn);
    EXPECT_EQ(v.window.focused, Control::kEdit1);
  }
}

TEST_F(Browsing, PreviousShowsTheHourglassWhileItSteps) {
  SearchCity("setagaya");
  v.window.log.clear();
  v.viewer.Button2Click();
  const std::vector<std::string> expected = {"busy",           "caption Label6", "caption Label7",
                                             "caption Label8", "caption Label9", "caption Label10",
                                             "idle",           "enable Button3", "focus Edit1"};
  EXPECT_EQ(v.window.log, expected);
}

TEST_F(Browsing, BackToFirstMatchRepeatsTheLastSearchInTheFieldChosenNow) {
  SearchCity("setagaya");
  v.viewer.Button3Click();
  v.viewer.Button3Click();
  ASSERT_EQ(v.viewer.RecordNumber, 6);
  v.viewer.Button4Click();
  EXPECT_EQ(v.viewer.RecordNumber, 4);
  EXPECT_EQ(Shown(Control::kLabel6), "\"158-0083\"");
  EXPECT_TRUE(v.window.enabled[Control::kButton3]);

  // Another item chosen since: the same terms, searched in the town.
  v.Choose(2, /*romaji=*/true);
  v.viewer.Button4Click();
  ASSERT_EQ(v.window.messages.size(), 1u);
  EXPECT_EQ(U8(v.window.messages[0]), texts::kReadingNotFound);
  EXPECT_EQ(v.viewer.RecordNumber, 0);
  EXPECT_EQ(Shown(Control::kLabel6), "");
  EXPECT_FALSE(v.window.enabled[Control::kButton2]);
  EXPECT_TRUE(v.window.enabled[Control::kButton3]);
  EXPECT_FALSE(v.window.enabled[Control::kButton4]);

  v.viewer.Button2Click();  // before line 1: nothing to show
  EXPECT_EQ(Shown(Control::kLabel6), "");
  EXPECT_FALSE(v.window.enabled[Control::kButton2]);
  v.viewer.Button3Click();  // Next shows line 1
  EXPECT_EQ(v.viewer.RecordNumber, 1);
  EXPECT_EQ(Shown(Control::kLabel6), "\"060-0000\"");
}

TEST_F(Browsing, PreviousAndNextWaitForAReadingSearch) {
  auto untouched = [&] {
    v.window.log.clear();
    v.viewer.Button2Click();
    v.viewer.Button3Click();
    EXPECT_EQ(v.window.log, (std::vector<std::string>{"focus Edit1", "focus Edit1"}));
  };
  untouched();  // nothing read since the start
  EXPECT_EQ(v.viewer.RecordNumber, 0);

  SearchCity("setagaya");
  v.window.SelectPrefecture(12);
  v.viewer.SeekPrefecture();
  v.viewer.SplitSearchTerms(Sj("奥沢"));
  ASSERT_EQ(v.viewer.ListByKanji(), 1);
  untouched();  // a kanji search left byte counts, not a record position
  SearchCity("setagaya");
  v.viewer.Button3Click();
  EXPECT_EQ(v.viewer.RecordNumber, 5);
}

TEST(RecordOnPanel, IsTheLineTheRecordPanelShowsAndNothingWhileItShowsNone) {
  const std::string path = testing::ConvertLines(testing::TwoPrefectureLines());
  const std::string other = testing::ConvertLines({testing::TwoPrefectureLines()[5]});
  ViewerOnFile v{path};
  // The record file's line `n` (1-based), without its line end.
  auto line = [&](int n) {
    std::string bytes = testing::ReadBytes(path);
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) at = bytes.find('\n', at) + 1;
    return bytes.substr(at, bytes.find('\r', at) - at);
  };
  auto on_panel = [&]() -> std::string {
    const auto shown = v.viewer.RecordOnPanel();
    return shown ? std::to_string(shown->record) + " " + std::string(shown->line) : "none";
  };
  auto search = [&](const char* text) {
    v.Choose(1, /*romaji=*/true);
    v.viewer.SplitSearchTerms(Sj(text));
    v.viewer.FindByReading(v.viewer.SearchField, v.viewer.SecondField);
  };

  EXPECT_EQ(on_panel(), "none");
  search("setagaya");
  EXPECT_EQ(on_panel(), "4 " + line(4));
  v.viewer.Button3Click();
  EXPECT_EQ(on_panel(), "5 " + line(5));

  // A kanji search reads other lines and leaves the panel as it was.
  v.window.SelectPrefecture(0);
  v.viewer.SeekPrefecture();
  v.viewer.SplitSearchTerms(Sj("札幌"));
  ASSERT_EQ(v.viewer.ListByKanji(), 2);
  EXPECT_EQ(on_panel(), "5 " + line(5));

  search("zzz");
  EXPECT_EQ(on_panel(), "none");
  v.viewer.Button3Click();  // Next after a miss shows line 1
  EXPECT_EQ(on_panel(), "1 " + line(1));

  // The file rewritten under the record shown: the panel is emptied.
  search("setagaya");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << testing::ReadBytes(other);
  v.viewer.Button3Click();
  ASSERT_EQ(v.window.messages.size(), 2u);
  EXPECT_EQ(on_panel(), "none");
}

// A record line of 19 fields with the given area code, town and back-link.
std::string RecordLine(const std::string& area, const std::string& town, std::size_t back_link) {
  return area + ",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"" + town +
         "\",0,0,0,0,0,0,\"P\",\"CITY\",\"T\"," + std::to_string(back_link);
}

TEST(BrowsingForeignFiles, StepsOverALineLongerThanTheBufferAndALastLineWithoutLineEnd) {
  // A line the converter could not write, and a file cut off in its last line.
  std::vector<std::string> lines;
  lines.push_back(RecordLine("10001", "a", 0));
  lines.push_back(RecordLine("10002", std::string(3 * kLineReadLimit, 'b'), lines[0].size()));
  lines.push_back(RecordLine("10003", "c", lines[1].size()));
  lines.push_back(RecordLine("10004", "d", lines[2].size()));
  const std::string bytes = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3];

  ViewerOnFile v(testing::WriteBytes(bytes));
  ASSERT_EQ(v.viewer.RecordCount, 4);
  v.viewer.SplitSearchTerms("city");
  ASSERT_EQ(v.viewer.FindByReading(17, 18), 1);
  for (int k = 2; k <= 4; ++k) {
    v.viewer.Button3Click();
    ASSERT_EQ(v.viewer.RecordNumber, k);
    ASSERT_EQ(std::string(v.viewer.FieldBuffer.AreaCodeText), "1000" + std::to_string(k));
  }
  v.viewer.Button3Click();
  EXPECT_EQ(v.viewer.RecordNumber, 4);
  for (int k = 3; k >= 1; --k) {
    v.viewer.Button2Click();
    ASSERT_EQ(v.viewer.RecordNumber, k);
    ASSERT_EQ(std::string(v.viewer.FieldBuffer.AreaCodeText), "1000" + std::to_string(k));
  }
}

TEST(BrowsingForeignFiles, AWrongBackLinkStillStepsToTheLineBefore) {
  // Line 3's back-link is two bytes short, so it leads two bytes into line 2;
  // line 4's is far too long, line 5's negative and line 6's beyond any
  // 64-bit number. Each step still shows the whole line right before.
  std::vector<std::string> lines;
  lines.push_back(RecordLine("10001", "a", 0));
  lines.push_back(RecordLine("10002", "b", lines[0].size()));
  lines.push_back(RecordLine("10003", "c", lines[1].size() - 2));
  lines.push_back(RecordLine("10004", "d", 100000));
  lines.push_back(RecordLine("10005", "e", 9));
  lines.back().insert(lines.back().size() - 1, "-");
  lines.push_back(RecordLine("10006", "f", 9));
  lines.back() += "9999999999999999999999";
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";

  ViewerOnFile v(testing::WriteBytes(bytes + "\x1a\x1a\x1a\x1a"));
  v.viewer.SplitSearchTerms("city");
  ASSERT_EQ(v.viewer.FindByReading(17, 18), 1);
  for (int k = 2; k <= 6; ++k) v.viewer.Button3Click();
  for (int k = 5; k >= 1; --k) {
    v.viewer.Button2Click();
    ASSERT_EQ(v.viewer.RecordNumber, k);
    EXPECT_EQ(std::string(v.viewer.FieldBuffer.AreaCodeText), "1000" + std::to_string(k));
  }
}

TEST(BrowsingForeignFiles, PreviousOnAreaCodesOfOtherLengthsShowsTheLineBefore) {
  // A list the converter took as it stood, with area codes that are not five
  // digits: the back-links are right, and Previous must follow them exactly.
  std::vector<std::string> input;
  const char* const areas[] = {"131", "1", "1234567", "13112"};
  for (const char* area : areas) {
    input.push_back(
        std::string(area) +
        R"(,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢",0,0,1,0,0,0)");
  }
  ViewerOnFile v(testing::ConvertLines(input));
  v.viewer.SplitSearchTerms("setagaya");
  ASSERT_EQ(v.viewer.FindByReading(17, 18), 1);
  for (int k = 2; k <= 4; ++k) v.viewer.Button3Click();
  for (int k = 3; k >= 1; --k) {
    v.viewer.Button2Click();
    ASSERT_EQ(v.viewer.RecordNumber, k);
    EXPECT_STREQ(v.viewer.FieldBuffer.AreaCodeText, areas[k - 1]);
    EXPECT_EQ(U8(v.window.captions[Control::kLabel9]), "\"奥沢\"");
  }
}

}  // namespace
}  // namespace novark::viewer
