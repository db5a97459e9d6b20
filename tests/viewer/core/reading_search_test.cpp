// SplitSearchTerms, the field-selection table and FindByReading.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::Sj;
using testing::U8;
using testing::ViewerOnFile;

TEST(SplitSearchTerms, SplitsAtTheFirstBlankOrElseTheFirstFullWidthSpace) {
  struct Case {
    std::string input;
    std::string first;
    std::string second;
    int two_terms;
  };
  const Case cases[] = {
      {"P Q", "P", "Q", 1},
      {"世田谷区　奥沢", "世田谷区", "奥沢", 1},
      {"P Q  ", "P", "Q", 1},  // trailing blanks are no part of the second term
      {"P Q\t", "P", "Q", 1},
      {"P ", "P", "", 1},
      {" P", "", "P", 1},
      {"P  Q", "P", " Q", 1},
      {"  P Q", "", " P Q", 1},
      {"P　Q R", "P　Q", "R", 1},  // a blank anywhere wins over a full-width space
      {"P　", "P", "", 1},
      {"P", "P", "", 0},
      {"ｾﾀｶﾞﾔ", "ｾﾀｶﾞﾔ", "", 0},
  };
  testing::FakeViewerWindow window;
  Viewer viewer(window);
  for (const Case& c : cases) {
    viewer.SplitSearchTerms(Sj(c.input));
    EXPECT_EQ(U8(viewer.FirstTerm), c.first) << c.input;
    EXPECT_EQ(U8(viewer.SecondTerm), c.second) << c.input;
    EXPECT_EQ(viewer.FirstTermLength, static_cast<int>(Sj(c.first).size())) << c.input;
    EXPECT_EQ(viewer.SecondTermLength, static_cast<int>(Sj(c.second).size())) << c.input;
    EXPECT_EQ(viewer.TwoTerms, c.two_terms) << c.input;
  }
  // A text longer than a term buffer is cut, never split inside a character.
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += "沢x";
  viewer.SplitSearchTerms(Sj(long_text));
  EXPECT_EQ(viewer.FirstTermLength, 510);
  EXPECT_EQ(std::string(viewer.FirstTerm).size(), 510u);
}

TEST(PastedAsTyped, TakesLineEndsAndTabsForBlanks) {
  struct Case {
    std::string pasted;
    std::string typed;
  };
  const Case cases[] = {
      {"setagaya\nokusawa", "setagaya okusawa"},
      {"setagaya\r\nokusawa\r\n", "setagaya okusawa"},
      {"奥沢\n", "奥沢"},  // a spreadsheet cell
      {"世田谷区\t奥沢", "世田谷区 奥沢"},
      {"\n\t1540001\t\n", "1540001"},
      {"a \n b", "a   b"},  // blanks typed stay as typed
      {"世田谷区　奥沢", "世田谷区　奥沢"},
      {"\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(PastedAsTyped(Sj(c.pasted))), c.typed) << c.pasted;
}

TEST(SelectFields, GivesTheFieldsOfEachItemInEachReadingMode) {
  struct Case {
    int item;
    bool romaji;
    FieldSelection fields;
  };
  const Case cases[] = {
      {0, true, {16, 17}}, {1, true, {17, 18}}, {2, true, {18, 0}}, {3, true, {3, 0}},
      {0, false, {4, 5}},  {1, false, {5, 6}},  {2, false, {6, 0}}, {3, false, {3, 0}},
      {-1, true, {0, 0}},  {4, false, {0, 0}},
  };
  for (const Case& c : cases) {
    FieldSelection got = SelectFields(c.item, c.romaji);
    EXPECT_EQ(got.search_field, c.fields.search_field) << c.item << " " << c.romaji;
    EXPECT_EQ(got.second_field, c.fields.second_field) << c.item << " " << c.romaji;
  }
}

class ReadingSearch : public ::testing::Test {
 protected:
  // Selects the item as the search-mode handler would (a row without a
  // second field keeps the one set before) and searches the text.
  std::int64_t Search(int item, bool romaji, const std::string& text) {
    v.Choose(item, romaji);
    v.viewer.SplitSearchTerms(Sj(text));
    return v.viewer.FindByReading(v.viewer.SearchField, v.viewer.SecondField);
  }
  std::string path_ = testing::ConvertLines(testing::TwoPrefectureLines());
  ViewerOnFile v{path_};
};

TEST_F(ReadingSearch, AHitIsShownAndLeavesTheFileAfterIt) {
  ASSERT_EQ(Search(1, true, "setagaya kasuya"), 5);
  auto& w = v.window;
  EXPECT_EQ(U8(w.captions[Control::kLabel6]), "\"157-0063\"");
  EXPECT_EQ(U8(w.captions[Control::kLabel9]), "\"粕谷\"");
  EXPECT_EQ(U8(w.captions[Control::kLabel10]), "レコード位置＝ 5");
  for (Control b : {Control::kButton2, Control::kButton3, Control::kButton4}) {
    EXPECT_TRUE(w.enabled[b]);
  }
  // Standing after line 5: at the start of line 6.
  const std::string bytes = testing::ReadBytes(path_);
  EXPECT_EQ(v.viewer.DataFile.Tell(), static_cast<std::int64_t>(bytes.find("\n13101") + 1));
}

TEST_F(ReadingSearch, AMissShowsTheMessageThenEmptiesThePanelAndRewinds) {
  ASSERT_EQ(Search(1, true, "setagaya"), 4);
  v.window.log.clear();
  EXPECT_EQ(Search(1, true, "nowhere"), -1);
  auto& w = v.window;
  ASSERT_EQ(w.messages.size(), 1u);
  EXPECT_EQ(U8(w.messages[0]), texts::kReadingNotFound);
  for (Control label : {Control::kLabel6, Control::kLabel7, Control::kLabel8, Control::kLabel9,
                        Control::kLabel10}) {
    EXPECT_EQ(w.captions[label], "");
  }
  for (Control b : {Control::kButton2, Control::kButton3, Control::kButton4}) {
    EXPECT_FALSE(w.enabled[b]);
  }
  EXPECT_EQ(w.focused, Control::kEdit1);
  EXPECT_EQ(w.log.front(), "message");  // before anything on the panel changes
  EXPECT_EQ(v.viewer.DataFile.Tell(), 0);
  EXPECT_EQ(Search(0, true, "hotukaidou"), 1);  // the next search starts at line 1 again
}

}  // namespace
}  // namespace novark::viewer
