// Spelling variants of place names: which spellings fold together, which
// stay apart, and how a cut of the folded text maps back to the input.
#include "common/spelling_variants.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"

namespace novark::spelling {
namespace {

std::string Folded(std::string_view utf8) {
  return sjis::ToUtf8(FoldSpelling(sjis::FromUtf8(utf8)));
}

TEST(SpellingVariantsTest, VariantsOfOnePlaceFoldAlike) {
  const struct {
    const char* typed;
    const char* listed;
  } cases[] = {
      // clang-format off
      {"鎌ヶ谷", "鎌ケ谷"}, {"霞ヶ関", "霞が関"}, {"霞ガ関", "霞ケ関"},      // ケ class
      {"龍ヵ崎", "竜ケ崎"}, {"雑司ケ谷", "雑司が谷"},
      {"井之頭", "井の頭"}, {"山ノ内", "山の内"},                            // の class
      {"四ッ谷", "四ツ谷"},                                                  // ツ class
      {"大字長倉", "長倉"}, {"字西原", "西原"}, {"大字字切", "切"},          // 大字, 字
      {"槙島", "槇島"}, {"山﨑", "山崎"}, {"髙田", "高田"},                  // kanji forms
      {"渡邊", "渡辺"}, {"渡邉", "渡辺"}, {"澤", "沢"},
      {"齋藤", "斎藤"}, {"萬代", "万代"}, {"國分", "国分"},
      {"北１条西", "北一条西"}, {"北1条西", "北一条西"},                     // numbers
      {"二十三", "23"}, {"十", "10"}, {"十五", "15"},
      {"三十", "30"}, {"二〇", "20"}, {"九十九里", "99里"},
      {"ＮＴＴ", "ntt"}, {"ｊｐタワー", "JPタワー"}, {"１－２", "1-2"},     // letters, signs
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Folded(c.typed), Folded(c.listed)) << c.typed << " / " << c.listed;
  }
  EXPECT_EQ(Folded("鎌ヶ谷"), "鎌ケ谷");  // to the first form of the class
  EXPECT_EQ(Folded("北一条西二十五丁目"), "北1条西25丁目");
}

TEST(SpellingVariantsTest, OtherPlacesStayApart) {
  const struct {
    const char* a;
    const char* b;
  } cases[] = {
      {"埼玉", "崎玉"},       // 埼 is no form of 崎
      {"斉藤", "斎藤"},       // two names, not two forms
      {"百人町", "100人町"},  // only 〇 to 十 are numerals here
      {"十一", "101"},       {"一二", "3"}, {"鎌谷", "鎌ケ谷"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(Folded(c.a), Folded(c.b)) << c.a << " / " << c.b;
  }
  EXPECT_EQ(Folded("一二"), "12");  // a run without 十 digit by digit
  EXPECT_EQ(Folded(""), "");
  // A text that is no Shift-JIS passes byte for byte; a lead byte at the end
  // alone.
  EXPECT_EQ(FoldSpelling("ab\x81"), "AB\x81");
}

TEST(SpellingVariantsTest, CutsOfTheFoldedTextMapBackToTheInput) {
  const std::string typed = sjis::FromUtf8("大字北二十五条Ａ");
  std::vector<std::size_t> origin;
  const std::string folded = FoldSpelling(typed, &origin);
  EXPECT_EQ(sjis::ToUtf8(folded), "北25条A");
  ASSERT_EQ(origin.size(), folded.size() + 1);
  // 北 starts after the left-out 大字; both digits come from the run.
  EXPECT_EQ(origin[0], 4u);
  EXPECT_EQ(origin[2], 6u);
  EXPECT_EQ(origin[3], 6u);
  EXPECT_EQ(origin[4], 12u);  // 条, after the run of 二十五
  EXPECT_EQ(origin[6], 14u);
  EXPECT_EQ(origin[7], typed.size());
  EXPECT_FALSE(IsFoldedCut(folded, 3));  // between 2 and 5
  EXPECT_TRUE(IsFoldedCut(folded, 2));
  EXPECT_TRUE(IsFoldedCut(folded, 4));
  EXPECT_TRUE(IsFoldedCut(folded, 0));
  EXPECT_TRUE(IsFoldedCut(folded, folded.size()));
}

}  // namespace
}  // namespace novark::spelling
