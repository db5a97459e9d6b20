// The reading search's second reading: input as people type it today.
#include "viewer/core/typed_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::Sj;
using testing::U8;
using testing::ViewerOnFile;

TEST(PostalCodeDigits, TakesTheDigitsPeopleTypeForACode) {
  struct Case {
    const char* first;
    const char* second;
    const char* digits;
  };
  const Case cases[] = {
      {"100-0001", "", "1000001"},
      {"〒100-0001", "", "1000001"},
      {"１００－０００１", "", "1000001"},
      {"100ー0001", "", "1000001"},  // the long mark an input method gives for -
      {"100‐0001", "", "1000001"},
      {"100-", "", "100"},
      {"〒", "100-0001", "1000001"},      // "〒 100-0001"
      {"１００", "０００１", "1000001"},  // "１００　０００１"
      {"150-0001", "渋谷区", "1500001"},  // a second term not of digits is left out
      {"〒", "渋谷区", ""},
      {"1500001号室", "", ""},  // a code reads as a code, nothing else
      {"100abc", "", ""},
      {"03-1234-5678", "", ""},  // more digits than a code has
      {"1000001", "2", ""},
      {"abc100", "", ""},
      {"〒", "", ""},
  };
  for (const Case& c : cases) {
    char digits[8];
    const std::size_t n = PostalCodeDigits(Sj(c.first), Sj(c.second), digits);
    EXPECT_EQ(std::string(digits), c.digits) << c.first << " " << c.second;
    EXPECT_EQ(n, std::string(c.digits).size()) << c.first << " " << c.second;
  }
}

// Lines 1 and 2 are both 新宿, line 2 spelled in its fields the way people
// type it (its city kana "SHINJUKU", town kana "しんじゅく", postal code
// "160-0022"): what matches line 2 as typed must not find line 1 by its
// second reading. Lines 3 and 4 are in 渋谷区.
const std::vector<std::string>& TypedLines() {
  static const std::vector<std::string> lines = {
      R"(13104,"160  ","1600022","ﾄｳｷｮｳﾄ","ｼﾝｼﾞｭｸｸ","ｼﾝｼﾞｭｸ","東京都","新宿区","新宿",0,0,1,0,0,0)",
      R"(13104,"160  ","160-0022","ﾄｳｷｮｳﾄ","SHINJUKU","しんじゅく","東京都","新宿区","新宿",0,0,0,0,0,0)",
      R"(13113,"150  ","1500001","ﾄｳｷｮｳﾄ","ｼﾌﾞﾔｸ","ｼﾞﾝｸﾞｳﾏｴ","東京都","渋谷区","神宮前",0,0,1,0,0,0)",
      R"(13113,"150  ","1500002","ﾄｳｷｮｳﾄ","ｼﾌﾞﾔｸ","ｼﾌﾞﾔ","東京都","渋谷区","渋谷",0,0,1,0,0,0)",
  };
  return lines;
}

TEST(TypedInputOnTheCursor, FindsWhatPeopleTypeAndKeepsWhatMatchesAsTyped) {
  enum Item { kPrefecture, kCity, kTown, kPostal };
  struct Case {
    Item item;
    bool romaji;
    const char* text;
    int line;
  };
  const Case cases[] = {
      // Found as typed: the second reading is never asked.
      {kCity, true, "shinjuku", 2},
      {kTown, false, "しんじゅく", 2},
      {kPostal, true, "160-0022", 2},
      // Found by the second reading.
      {kTown, true, "shinjuku", 1},
      {kCity, true, "shibuya", 3},
      {kCity, true, "Shibuya", 3},
      {kCity, false, "しぶや", 3},
      {kCity, false, "シブヤ", 3},
      {kTown, true, "jingūmae", 3},
      {kPostal, true, "1600-022", 1},
      {kPostal, false, "〒150-0001", 3},
      {kPostal, true, "１５０－０００２", 4},
      {kPostal, true, "150-0002 ", 4},
      {kPostal, true, "１５０　０００１", 3},
      {kCity, true, "shibuya shibuya", 4},
      {kCity, false, "しぶやく　しぶや", 4},
      {kPrefecture, true, "tokyo shibuya", 3},
      {kTown, true, "shibuya okusawa", 4},  // no second field: the first term alone
      // Nothing either way.
      {kCity, true, "shimbashi", -1},
      {kCity, false, "しんばし", -1},
      {kCity, true, "shibuya jinbocho", -1},
      {kPostal, true, "〒999-9999", -1},
  };
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(testing::ConvertLines(TypedLines())));
  for (const Case& c : cases) {
    // Split and searched as the window hands the text over.
    const std::string text = sjis::FromTypedUtf8(c.text);
    const SplitTerms terms = SplitInput(text);
    const FieldSelection fields = SelectFields(c.item, c.romaji);
    EXPECT_EQ(cursor.FindFirst(MakeReadingQuery(fields.search_field, fields.second_field,
                                                terms.first, terms.second, terms.two_terms)),
              c.line)
        << c.text;
    EXPECT_EQ(cursor.record(), c.line < 0 ? 0 : c.line) << c.text;
  }
}

class TypedInputSearch : public ::testing::Test {
 protected:
  enum Item { kPrefecture, kCity, kTown, kPostal };
  // Selects the item as the search-mode handler does and searches the text
  // as the window hands it over.
  std::int64_t Search(Item item, bool romaji, const std::string& text) {
    v.Choose(item, romaji);
    v.viewer.SplitSearchTerms(sjis::FromTypedUtf8(text));
    return v.viewer.FindByReading(v.viewer.SearchField, v.viewer.SecondField);
  }
  ViewerOnFile v{testing::ConvertLines(TypedLines())};
};

TEST_F(TypedInputSearch, AHitByTheSecondReadingIsShownAndBrowsedAsUsual) {
  // The same line found as typed, for comparison.
  v.Choose(kCity, /*romaji=*/true);
  v.window.captions.clear();
  ASSERT_EQ(Search(kCity, true, "SIBUYA"), 3);
  const std::vector<std::string> literal_log = v.window.log;
  const auto literal_captions = v.window.captions;
  const std::int64_t literal_position = v.viewer.DataFile.Tell();

  v.window.log.clear();
  v.window.captions.clear();
  ASSERT_EQ(Search(kCity, true, "shibuya"), 3);
  EXPECT_EQ(v.window.log, literal_log);
  EXPECT_EQ(v.window.captions, literal_captions);
  EXPECT_EQ(v.viewer.DataFile.Tell(), literal_position);

  v.viewer.Button3Click();
  EXPECT_EQ(U8(v.window.captions[Control::kLabel9]), "\"渋谷\"");
  EXPECT_EQ(v.viewer.RecordNumber, 4);
  v.viewer.Button2Click();
  v.viewer.Button2Click();
  EXPECT_EQ(U8(v.window.captions[Control::kLabel10]), "レコード位置＝ 2");

  // Back to first match reads the input the same way again.
  v.viewer.Button4Click();
  EXPECT_EQ(v.viewer.RecordNumber, 3);
  EXPECT_EQ(U8(v.window.captions[Control::kLabel9]), "\"神宮前\"");
  EXPECT_EQ(v.viewer.DataFile.Tell(), literal_position);
  EXPECT_TRUE(v.window.messages.empty());
}

TEST_F(TypedInputSearch, AMissEitherWayShowsTheMessageOnceAsBefore) {
  // "qqq" has no second reading; "shimbashi" has one that finds nothing.
  ASSERT_EQ(Search(kCity, true, "qqq"), -1);
  const std::vector<std::string> plain_miss_log = v.window.log;
  v.window.log.clear();
  v.window.messages.clear();
  ASSERT_EQ(Search(kCity, true, "shimbashi"), -1);
  EXPECT_EQ(v.window.log, plain_miss_log);
  ASSERT_EQ(v.window.messages.size(), 1u);
  EXPECT_EQ(U8(v.window.messages[0]), texts::kReadingNotFound);
  EXPECT_EQ(v.viewer.DataFile.Tell(), 0);
  v.viewer.Button3Click();  // Next after a miss shows line 1, as after any miss
  EXPECT_EQ(v.viewer.RecordNumber, 1);
}

}  // namespace
}  // namespace novark::viewer
