// SeekPrefecture and ListByKanji.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::Sj;
using testing::U8;
using testing::ViewerOnFile;

// Positions in the combo box, counted from 0 in the order of the prefecture table.
constexpr int kHokkaido = 0;
constexpr int kTokyo = 12;
constexpr int kOsaka = 27;

// Each test gets a fresh viewer on a file that holds Hokkaido's records and then Tokyo's. That
// order matters: a Hokkaido search runs on into another prefecture, while a Tokyo search runs to
// the end of the file.
class KanjiSearch : public ::testing::Test {
 protected:
  // Chooses the prefecture item, seeks, and lists the text's terms.
  std::int32_t List(int prefecture, const std::string& text) {
    // The seek reads the selected item, and the listing uses both the sought prefecture and the
    // split terms, so it comes last.
    v.window.SelectPrefecture(prefecture);
    v.viewer.SeekPrefecture();
    v.viewer.SplitSearchTerms(Sj(text));
    return v.viewer.ListByKanji();
  }
  std::vector<std::string> Memo() {
    std::vector<std::string> lines;
    for (const std::string& line : v.window.memo_lines) lines.push_back(U8(line));
    return lines;
  }
  ViewerOnFile v{testing::ConvertLines(testing::TwoPrefectureLines())};
};

TEST_F(KanjiSearch, ListsTheRecordsWhoseCityOrTownHoldsEveryTerm) {
  const std::string okusawa = "158-0083 東京都 世田谷区 奥沢";
  const std::string kasuya = "157-0063 東京都 世田谷区 粕谷";
  const std::string chuo = "060-0000 北海道 札幌市中央区 以下に掲載がない場合";
  const std::string asahi = "064-0941 北海道 札幌市中央区 旭ケ丘";
  const std::string hakodate = "040-0000 北海道 函館市 以下に掲載がない場合";
  struct Case {
    int prefecture;
    const char* text;
    std::vector<std::string> listed;
    bool message;
  };
  // An empty list does not settle whether a message is due, so the table gives the two separately:
  // 博多 in Hokkaido is told as not found, 札幌 in Tokyo is not.
  const Case cases[] = {
      {kTokyo, "世田谷区　奥沢", {okusawa}, false},
      {kTokyo, "奥沢 世田谷区", {okusawa}, false},  // either term in either field
      {kTokyo, "田谷", {okusawa, kasuya}, false},   // anywhere in the name
      {kTokyo, "千代田", {"100-0001 東京都 千代田区 千代田"}, false},
      {kHokkaido, "札幌市中央区", {chuo, asahi}, false},  // the prefecture's first record too
      {kHokkaido, "以下", {chuo, hakodate}, false},
      {kHokkaido, "札幌市中央区 ", {chuo, asahi}, false},  // an empty term counts as absent
      {kHokkaido, " 旭ケ丘", {asahi}, false},
      {kHokkaido, " ", {}, true},  // no term at all lists nothing
      {kHokkaido, "博多", {}, true},
      {kHokkaido, "札幌\U0001F600", {}, true},  // no Shift-JIS form: 0xFF, in no record
      {kTokyo, "札幌", {}, false},              // the file's last prefecture ends without a message
      {kTokyo, "世田谷区 千代田", {}, false},
      {kOsaka, "大阪", {}, false},  // no such prefecture in the file
  };
  for (const Case& c : cases) {
    // The cases share one window. Without this, the message for " " would still be counted when 博多
    // is checked.
    v.window.memo_lines.clear();
    v.window.messages.clear();
    EXPECT_EQ(List(c.prefecture, c.text), static_cast<int>(c.listed.size())) << c.text;
    EXPECT_EQ(Memo(), c.listed) << c.text;
    // Stops the test here on a wrong count, so that messages[0] below is not read from an empty
    // list.
    ASSERT_EQ(v.window.messages.size(), c.message ? 1u : 0u) << c.text;
    if (c.message) {
      EXPECT_EQ(U8(v.window.messages[0]), texts::kKanjiNotFound);
    }
  }
}

TEST_F(KanjiSearch, NothingAsTypedListsAgainWithSpellingsFoldedAndSaysSo) {
  const std::string asahi = "064-0941 北海道 札幌市中央区 旭ケ丘";
  struct Case {
    const char* text;
    std::vector<std::string> listed;
    const std::string_view* message;  // null for none
  };
  // All cases use Hokkaido, because a miss in Tokyo, at the file's end, would give no message to
  // check.
  const Case cases[] = {
      {"旭ケ丘", {asahi}, nullptr},  // as typed: listed, and no word of folding
      {"旭ヶ丘", {asahi}, &texts::kKanjiFoundAsFolded},
      {"旭が丘", {asahi}, &texts::kKanjiFoundAsFolded},
      {"札幌市　旭ヵ丘", {asahi}, &texts::kKanjiFoundAsFolded},  // two terms, one folded
      {"旭ヶ岡", {}, &texts::kKanjiNotFound},                    // nothing either way
      {"大字", {}, &texts::kKanjiNotFound},  // a term that folds to nothing lists nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    v.window.memo_lines.clear();
    v.window.messages.clear();
    EXPECT_EQ(List(kHokkaido, c.text), static_cast<int>(c.listed.size()));
    EXPECT_EQ(Memo(), c.listed);
    ASSERT_EQ(v.window.messages.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(U8(v.window.messages[0]), *c.message);
    }
  }
}

TEST(KanjiSeek, LeavesTheKeyAndStandsAtThePrefecturesFirstRecord) {
  const std::string path = testing::ConvertLines(testing::TwoPrefectureLines());
  // Starts away from 0, so that the 0 expected below shows that the seek itself resets the number.
  ViewerState on_record_5;
  on_record_5.RecordNumber = 5;
  ViewerOnFile v(path, on_record_5);
  v.window.SelectPrefecture(kTokyo);
  v.viewer.SeekPrefecture();
  EXPECT_EQ(U8(v.viewer.PrefectureName), "東京都");
  // Bytes, not characters: three kanji of two bytes each.
  EXPECT_EQ(v.viewer.PrefectureNameLength, 6);
  EXPECT_EQ(U8(v.viewer.FirstFieldCopy), "東京都");
  EXPECT_EQ(v.viewer.SearchField, 7);
  EXPECT_EQ(v.viewer.RecordNumber, 0);
  const std::string bytes = testing::ReadBytes(path);
  // The first Tokyo line begins with 13112. Searching with the line feed in front finds those
  // digits only at a line's start, and adding 1 steps over it to the line's first byte.
  EXPECT_EQ(v.viewer.DataFile.Tell(), static_cast<std::int64_t>(bytes.find("\n13112") + 1));
}

// The seek is content with a field that begins with 東京, but the listing does not take 東京都 for the
// same prefecture. Hence the message, which a plain miss in Tokyo does not give.
TEST_F(KanjiSearch, APrefixOfAPrefectureSeeksItsFirstRecordButListsNothing) {
  v.window.combo_items = {Sj("東京")};
  v.window.SetComboItemIndex(0);
  v.viewer.SeekPrefecture();
  v.viewer.SplitSearchTerms(Sj("世田谷区"));
  EXPECT_EQ(v.viewer.ListByKanji(), 0);
  EXPECT_EQ(v.window.messages.size(), 1u);
}

TEST_F(KanjiSearch, ASeekWithoutASelectedItemFindsNothing) {
  v.window.SelectPrefecture(-1);
  v.viewer.SeekPrefecture();
  EXPECT_EQ(v.viewer.PrefectureNameLength, 0);
  v.viewer.SplitSearchTerms(Sj("札幌"));
  EXPECT_EQ(v.viewer.ListByKanji(), 0);
  EXPECT_TRUE(v.window.memo_lines.empty());
  // With no prefecture sought the listing ends silently, unlike a miss in Hokkaido.
  EXPECT_TRUE(v.window.messages.empty());
}

TEST_F(KanjiSearch, EnterAgainListsAgainFromThePrefecturesStart) {
  ASSERT_EQ(List(kHokkaido, "札幌"), 2);
  const std::vector<std::string> first = Memo();
  EXPECT_EQ(v.viewer.ListByKanji(), 2);  // no seek in between
  EXPECT_EQ(Memo(), first);              // listed anew, not appended
  EXPECT_TRUE(v.window.messages.empty());

  // After a reading search has moved the file, too.
  v.viewer.SplitSearchTerms("setagaya");
  // 4 is the number of the record found, not a count. The file now stands among Tokyo's records,
  // past all of Hokkaido's, so the listing below has to go back by itself.
  ASSERT_EQ(v.viewer.FindByReading(17, 18), 4);
  // Both searches share the term buffers, so the kanji term must be split again.
  v.viewer.SplitSearchTerms(Sj("札幌"));
  EXPECT_EQ(v.viewer.ListByKanji(), 2);
  EXPECT_EQ(Memo(), first);
}

TEST(KanjiSearchLongNames, AResultLineIsCutToItsBufferAtACharacterBoundary) {
  std::string city;
  for (int i = 0; i < 18; ++i) city += "区";
  std::string town;
  for (int i = 0; i < 120; ++i) town += "町";
  ViewerOnFile v(testing::ConvertLines({R"(13101,"100  ","1000001","ﾄｳｷｮｳﾄ","ｸ","ﾁｮｳ","東京都",")" +
                                        city + R"(X",")" + town + R"(",0,0,0,0,0,0)"}));
  v.window.SelectPrefecture(kTokyo);
  v.viewer.SeekPrefecture();
  v.viewer.SplitSearchTerms(Sj("町町"));
  ASSERT_EQ(v.viewer.ListByKanji(), 1);
  const std::string& line = v.window.memo_lines[0];
  EXPECT_EQ(line.size(), 254u);  // 255 would end inside a character
  // In Shift-JIS the code takes 8 bytes, 東京都 6, the city 36 + 1 and the three blanks 3, together
  // 54. That leaves 200 of the 254 bytes for the town: 100 characters, or 300 bytes in UTF-8. The
  // single-byte X makes the count odd, so that a cut at 255 would split a 町.
  EXPECT_EQ(U8(line), "100-0001 東京都 " + city + "X " + town.substr(0, 200 / 2 * 3));
}

}  // namespace
}  // namespace novark::viewer
