// The search-mode handlers over a fake window that records what was done and
// raises the window's events the way the form does (event_raising_viewer_window.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "tests/support/record_files.h"
#include "tests/viewer/core/event_raising_viewer_window.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using C = Control;
using testing::EventRaisingViewerWindow;

std::string Sjis(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}
std::string Utf8(std::string_view sjis_text) {
  return sjis::ToUtf8(sjis_text);
}

// A window and a viewer, activated as at the first showing (kanji mode).
struct Session {
  EventRaisingViewerWindow window;
  Viewer viewer;
  explicit Session(const ViewerState& start = {}) : viewer(window, start) {
    window.viewer = &viewer;
    viewer.FormActivate();
    window.log.clear();
  }
};

// Fields an earlier mode left: 9 and 11, which no item of the table gives.
ViewerState EarlierFields() {
  ViewerState start;
  start.SearchField = 9;
  start.SecondField = 11;
  return start;
}

TEST(FormActivate, FillsThePrefecturesShowsTheCountAndFocusesEdit1) {
  EventRaisingViewerWindow window;
  Viewer viewer(window);
  window.viewer = &viewer;
  viewer.FormActivate();

  for (Control b : {C::kButton2, C::kButton3, C::kButton4}) EXPECT_FALSE(window.enabled[b]);
  ASSERT_EQ(window.items.size(), 47u);
  EXPECT_EQ(Utf8(window.items.front()), "北海道");
  EXPECT_EQ(Utf8(window.items[12]), "東京都");
  EXPECT_EQ(Utf8(window.items.back()), "沖縄県");
  EXPECT_EQ(window.item_index, 0);
  EXPECT_EQ(window.Caption(C::kLabel13), "検索数=0");
  EXPECT_EQ(window.focus, C::kEdit1);
  // Nothing but the first showing fills the list, and it selects no field.
  EXPECT_EQ(viewer.SearchField, 0);
}

TEST(ModeSwitch, SetsTheWindowForTheChosenMode) {
  struct Case {
    Control radio;
    std::string_view label11;
    bool romaji_note;
  };
  const Case cases[] = {
      {C::kRadioButton1, texts::kLabel11Romaji, true},
      {C::kRadioButton2, texts::kLabel11Kana, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label11);
    Session s;
    s.window.SelectRadio(c.radio);
    EXPECT_EQ(s.window.Caption(C::kLabel11), c.label11);
    EXPECT_EQ(s.window.Caption(C::kLabel1), texts::kLabel1Reading);
    EXPECT_FALSE(s.window.visible[C::kLabel13]);
    EXPECT_FALSE(s.window.visible[C::kLabel14]);
    EXPECT_EQ(s.window.visible[C::kLabel15], c.romaji_note);
    EXPECT_FALSE(s.window.visible[C::kMemo1]);
    EXPECT_FALSE(s.window.visible[C::kButton5]);
    for (Control b : {C::kButton2, C::kButton3, C::kButton4}) {
      EXPECT_TRUE(s.window.visible[b]);
      EXPECT_FALSE(s.window.enabled[b]);
    }
    ASSERT_EQ(s.window.items.size(), texts::kSearchItems.size());
    EXPECT_EQ(Utf8(s.window.items[0]), "都道府県名");
    EXPECT_EQ(Utf8(s.window.items[1]), "市町村区名");
    EXPECT_EQ(s.window.item_index, 0);
    EXPECT_EQ(s.viewer.ReadingMode, 1);
    EXPECT_EQ(s.window.focus, C::kEdit1);

    // Back to the kanji mode, which now shows its own titles.
    s.window.SelectRadio(C::kRadioButton3);
    EXPECT_EQ(s.window.Caption(C::kLabel11), texts::kLabel11Kanji);
    EXPECT_EQ(s.window.Caption(C::kLabel1), texts::kLabel1Kanji);
    EXPECT_TRUE(s.window.visible[C::kLabel13]);
    EXPECT_TRUE(s.window.visible[C::kLabel14]);
    EXPECT_FALSE(s.window.visible[C::kLabel15]);
    EXPECT_TRUE(s.window.visible[C::kMemo1]);
    EXPECT_TRUE(s.window.visible[C::kButton5]);
    for (Control b : {C::kButton2, C::kButton3, C::kButton4}) {
      EXPECT_FALSE(s.window.visible[b]);
      EXPECT_FALSE(s.window.enabled[b]) << "left as the reading mode left it";
    }
    ASSERT_EQ(s.window.items.size(), 47u);
    EXPECT_EQ(Utf8(s.window.items[0]), "北海道");
    EXPECT_EQ(s.window.item_index, 0);
    EXPECT_EQ(s.viewer.ReadingMode, 0);
    EXPECT_EQ(s.window.focus, C::kEdit1);
  }
}

TEST(ModeSwitch, RefillsTheListInOrderAndEmptiesEdit1BeforeFocusingIt) {
  Session s;
  s.window.SelectRadio(C::kRadioButton1);
  const auto& log = s.window.log;
  auto first = [&](std::string_view op) {
    return std::find(log.begin(), log.end(), op) - log.begin();
  };
  auto last = [&](std::string_view op) {
    return log.rend() - std::find(log.rbegin(), log.rend(), op) - 1;
  };
  EXPECT_LT(first("Clear(ComboBox1)"), first("AddComboItem"));
  EXPECT_LT(last("AddComboItem"), first("SetComboItemIndex(0)"));
  EXPECT_LT(first("SetText(Edit1)"), last("SetFocus(Edit1)"));
  EXPECT_EQ(log.back(), "SetFocus(Edit1)");
}

TEST(ModeSwitch, ClearsMemo1ThroughEdit1ChangeWithoutReapplyingTheSelection) {
  struct Case {
    Control radio;
    bool edit_had_text;
    int memo_clears;
  };
  const Case cases[] = {
      {C::kRadioButton1, false, 0},
      {C::kRadioButton1, true, 1},
      {C::kRadioButton2, false, 0},
      {C::kRadioButton2, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "radio " << static_cast<int>(c.radio) << " text " << c.edit_had_text);
    Session s(EarlierFields());
    s.window.edit_text = c.edit_had_text ? "abc" : "";
    s.window.modified = true;
    s.window.memo = {"earlier line"};
    s.window.SelectRadio(c.radio);
    EXPECT_EQ(s.window.memo_clears, c.memo_clears);
    EXPECT_EQ(s.window.edit_text, "");
    // The program's change leaves Modified false, so no selection is applied:
    // the fields keep the earlier mode's values until the user acts.
    EXPECT_EQ(s.viewer.SearchField, 9);
    EXPECT_EQ(s.viewer.SecondField, 11);
  }
  // The kanji mode clears Memo1 itself.
  Session s;
  s.window.SelectRadio(C::kRadioButton1);
  s.window.memo = {"earlier line"};
  s.window.SelectRadio(C::kRadioButton3);
  EXPECT_TRUE(s.window.memo.empty());
}

TEST(ComboBox1Click, SetsTheSearchFieldsFromTheSelectionTable) {
  struct Case {
    Control radio;
    int item;
    int search_field;
    int second_field;
  };
  // The fields start at 9 / 11, so "keeps" shows as 9 or 11.
  const Case cases[] = {
      {C::kRadioButton1, 0, 16, 17}, {C::kRadioButton1, 1, 17, 18}, {C::kRadioButton1, 2, 18, 11},
      {C::kRadioButton1, 3, 3, 11},  {C::kRadioButton2, 0, 4, 5},   {C::kRadioButton2, 1, 5, 6},
      {C::kRadioButton2, 2, 6, 11},  {C::kRadioButton2, 3, 3, 11},  {C::kRadioButton1, -1, 9, 11},
      {C::kRadioButton2, 4, 9, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "radio " << static_cast<int>(c.radio) << " item " << c.item);
    ViewerState start = EarlierFields();
    start.PrefectureNameLength = 6;
    Session s(start);
    s.window.SelectRadio(c.radio);
    s.window.items.push_back("typed");  // an item appended by the drop-down
    s.window.PickItem(c.item);
    EXPECT_EQ(s.viewer.SearchField, c.search_field);
    EXPECT_EQ(s.viewer.SecondField, c.second_field);
    EXPECT_EQ(s.viewer.PrefectureNameLength, 0);
    // OnChange follows the pick.
    EXPECT_EQ(s.window.focus, C::kEdit1);
  }
}

TEST(ComboBox1DropDown, AppendsTypedTextOnceUnlessItIsOneBlankOrAnItem) {
  struct Case {
    std::string_view typed;
    bool appended;
  };
  const Case cases[] = {
      {" ", false}, {"東京都", false}, {"都道府県名x", true},
      {"", true},   {"  ", true},      {"abc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Session s;
    s.window.TypeInCombo(c.typed);
    EXPECT_EQ(s.window.focus, C::kEdit1);  // OnChange alone moved the focus
    s.viewer.ComboBox1DropDown();
    ASSERT_EQ(s.window.items.size(), c.appended ? 48u : 47u);
    if (c.appended) {
      EXPECT_EQ(s.window.items.back(), Sjis(c.typed));
    }
    s.viewer.ComboBox1DropDown();
    EXPECT_EQ(s.window.items.size(), c.appended ? 48u : 47u) << "appended twice";
  }
  // Letter case does not make a new item.
  Session s;
  s.window.TypeInCombo("abc");
  s.viewer.ComboBox1DropDown();
  s.window.combo_text = "ABC";
  s.viewer.ComboBox1DropDown();
  EXPECT_EQ(s.window.items.size(), 48u);
}

TEST(Edit1Change, ClearsMemo1AndReappliesTheSelectionOnlyForTheUsersChanges) {
  Session s;
  s.window.SelectRadio(C::kRadioButton1);
  s.window.item_index = 3;  // 郵便番号, chosen with no field applied yet
  s.window.memo = {"line"};
  s.window.modified = false;
  s.viewer.Edit1Change();
  EXPECT_TRUE(s.window.memo.empty());
  EXPECT_EQ(s.viewer.SearchField, 0);

  s.window.Type("1");
  EXPECT_EQ(s.viewer.SearchField, 3);
}

TEST(Edit1KeyDown, EnterWithoutTextOrWithoutAFieldOnlyFocusesEdit1) {
  struct Case {
    std::string_view text;
    int search_field;
  };
  const Case cases[] = {{"", 17}, {"abc", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ViewerState start;
    start.SearchField = c.search_field;
    Session s(start);
    s.window.SelectRadio(C::kRadioButton1);
    s.window.edit_text = Sjis(c.text);
    s.window.log.clear();
    s.window.Press(kKeyEnter);
    EXPECT_EQ(s.window.log, std::vector<std::string>{"SetFocus(Edit1)"});
    EXPECT_TRUE(s.window.messages.empty());
    EXPECT_EQ(s.viewer.FirstTermLength, 0) << "the terms were split";
  }
}

TEST(Button5Click, CopiesTheMemoSelectionAndFocusesEdit1) {
  Session s;
  s.window.memo_selection = "158-0083 東京都 世田谷区 奥沢";
  s.window.focus = C::kMemo1;
  s.viewer.Button5Click();
  EXPECT_EQ(s.window.clipboard, "158-0083 東京都 世田谷区 奥沢");
  EXPECT_EQ(s.window.focus, C::kEdit1);
}

// --- With a data file --------------------------------------------------

// Eight lines of a postal-code list over three prefectures, converted into a
// record file.
class SearchModesOnFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* lines[] = {
        R"(01101,"060  ","0600000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","札幌市中央区","以下に掲載がない場合",0,0,0,0,0,0)",
        R"(01101,"064  ","0640941","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｱｻﾋｶﾞｵｶ","北海道","札幌市中央区","旭ケ丘",0,0,1,0,0,0)",
        R"(13101,"100  ","1000000","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","東京都","千代田区","以下に掲載がない場合",0,0,0,0,0,0)",
        R"(13112,"154  ","1540000","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","東京都","世田谷区","以下に掲載がない場合",0,0,0,0,0,0)",
        R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢",0,0,1,0,0,0)",
        R"(13112,"158  ","1580082","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ﾄﾄﾞﾛｷ","東京都","世田谷区","等々力",0,0,1,0,0,0)",
        R"(14101,"230  ","2300000","ｶﾅｶﾞﾜｹﾝ","ﾖｺﾊﾏｼﾂﾙﾐｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","神奈川県","横浜市鶴見区","以下に掲載がない場合",0,0,0,0,0,0)",
        R"(14101,"230  ","2300051","ｶﾅｶﾞﾜｹﾝ","ﾖｺﾊﾏｼﾂﾙﾐｸ","ﾂﾙﾐﾁｭｳｵｳ","神奈川県","横浜市鶴見区","鶴見中央",0,0,1,1,0,0)",
    };
    path_ = novark::testing::ConvertLines({std::begin(lines), std::end(lines)});
    window_.viewer = &viewer_;
    ASSERT_TRUE(viewer_.FormCreate(path_));
    viewer_.FormActivate();
  }
  void TearDown() override { viewer_.FormClose(); }

  EventRaisingViewerWindow window_;
  Viewer viewer_{window_};
  std::string path_;
};

TEST_F(SearchModesOnFile, RomajiEnterFindsTheCityAndTheArrowsStepEvenWithButtonsDisabled) {
  window_.SelectRadio(C::kRadioButton1);
  window_.PickItem(1);  // 市町村区名
  window_.Type("setagaya");
  window_.Press(kKeyEnter);
  EXPECT_EQ(window_.Caption(C::kLabel8), "\"世田谷区\"");
  EXPECT_EQ(window_.Caption(C::kLabel10), "レコード位置＝ 4");
  window_.Press(kKeyDown);
  EXPECT_EQ(window_.Caption(C::kLabel9), "\"奥沢\"");
  EXPECT_EQ(viewer_.RecordNumber, 5);
  window_.Press(kKeyUp);
  EXPECT_EQ(viewer_.RecordNumber, 4);

  // The arrows run Previous and Next whatever the buttons' state.
  window_.SetEnabled(C::kButton3, false);
  window_.Press(kKeyDown);
  EXPECT_EQ(viewer_.RecordNumber, 5);
  EXPECT_EQ(window_.focus, C::kEdit1);
}

TEST_F(SearchModesOnFile, KanaAndPostalCodeSearchesUseTheirFields) {
  window_.SelectRadio(C::kRadioButton2);
  window_.PickItem(2);  // 条丁目名: kana town
  window_.Type("ﾄﾄﾞﾛ");
  window_.Press(kKeyEnter);
  EXPECT_EQ(window_.Caption(C::kLabel9), "\"等々力\"");

  window_.PickItem(3);  // 郵便番号
  window_.edit_text.clear();
  window_.Type("2300051");
  window_.Press(kKeyEnter);
  EXPECT_EQ(window_.Caption(C::kLabel6), "\"230-0051\"");
  EXPECT_TRUE(window_.messages.empty());
}

TEST_F(SearchModesOnFile, KanjiEnterListsThePrefecturesMatchesAndShowsTheCount) {
  window_.PickItem(12);  // 東京都
  window_.Type("世田谷区　奥沢");
  EXPECT_EQ(viewer_.SearchField, 7);
  window_.Press(kKeyEnter);
  EXPECT_EQ(window_.memo, std::vector<std::string>{"158-0083 東京都 世田谷区 奥沢"});
  EXPECT_EQ(window_.Caption(C::kLabel13), "検索数=1");
  EXPECT_EQ(viewer_.SearchCount, 1);

  // The arrows do nothing in this mode.
  const std::int32_t record = viewer_.RecordNumber;
  window_.log.clear();
  window_.Press(kKeyDown);
  window_.Press(kKeyUp);
  EXPECT_EQ(viewer_.RecordNumber, record);
  EXPECT_EQ(window_.log, (std::vector<std::string>{"SetFocus(Edit1)", "SetFocus(Edit1)"}));
}

TEST_F(SearchModesOnFile, KanjiEnterAgainShowsTheSameListInsteadOfNothingFound) {
  window_.PickItem(12);  // 東京都
  window_.Type("世田谷区");
  window_.Press(kKeyEnter);
  const std::vector<std::string> first = window_.memo;
  ASSERT_EQ(first.size(), 3u);
  window_.Press(kKeyEnter);
  EXPECT_EQ(window_.memo, first);
  EXPECT_EQ(window_.Caption(C::kLabel13), "検索数=3");
  EXPECT_TRUE(window_.messages.empty());
}

TEST_F(SearchModesOnFile, KanjiTermOnlyInOtherPrefecturesListsNothing) {
  window_.PickItem(12);  // 東京都
  window_.Type("鶴見");
  window_.Press(kKeyEnter);
  EXPECT_TRUE(window_.memo.empty());
  EXPECT_EQ(window_.Caption(C::kLabel13), "検索数=0");
  EXPECT_EQ(window_.messages, std::vector<std::string>{std::string(texts::kKanjiNotFound)});
}

TEST_F(SearchModesOnFile, UnmappableTextFindsNothingAndKeepsTheViewerUsable) {
  window_.SelectRadio(C::kRadioButton1);
  window_.PickItem(1);
  window_.edit_text = sjis::FromUtf8("\xF0\x9F\x98\x80");  // an emoji: one 0xFF byte
  window_.modified = true;
  viewer_.Edit1Change();
  window_.Press(kKeyEnter);
  EXPECT_EQ(window_.messages, std::vector<std::string>{std::string(texts::kReadingNotFound)});
  window_.edit_text.clear();
  window_.Type("yoko");
  window_.Press(kKeyEnter);
  EXPECT_EQ(window_.Caption(C::kLabel8), "\"横浜市鶴見区\"");
}

}  // namespace
}  // namespace novark::viewer
