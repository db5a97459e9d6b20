// The kana table: its full-width column agrees with Shift-JIS, and each
// half-width form leads back to its own kana.
#include "common/kana.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/sjis.h"

namespace novark::kana {
namespace {

std::string Utf8(char32_t cp) {
  return {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

// Shift-JIS's katakana row holds ァ to ヶ and its hiragana row ぁ to ん, in
// the table's order: the code of each, as code page 932 writes it, leads to
// its row.
TEST(KanaTable, ShiftJisRowsLeadToTheirKatakana) {
  int katakana = 0;
  int hiragana = 0;
  for (char32_t cp = 0x3041; cp <= 0x30FA; ++cp) {
    const std::string sjis = sjis::FromUtf8(Utf8(cp));
    if (sjis.size() != 2 || sjis[0] == sjis::kUnmappable) continue;
    const unsigned code =
        static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]);
    EXPECT_EQ(KatakanaOfShiftJis(code), KatakanaOfCodePoint(cp))
        << std::hex << static_cast<unsigned>(cp);
    if (KatakanaOfCodePoint(cp) != 0) (cp < kFirstKatakana ? hiragana : katakana) += 1;
  }
  EXPECT_EQ(katakana, 86);                    // ァ to ヶ
  EXPECT_EQ(hiragana, 83);                    // ぁ to ん
  EXPECT_EQ(KatakanaOfShiftJis(0x837F), 0u);  // the gap in the katakana row
  EXPECT_EQ(KatakanaOfShiftJis(0x8397), 0u);
}

TEST(KanaTable, EachHalfWidthFormLeadsBackToItsKana) {
  std::set<std::string_view> forms;
  for (const Kana& kana : kKatakana) {
    const auto base = static_cast<unsigned char>(kana.half_width[0]);
    const unsigned char mark =
        kana.half_width.size() == 2 ? static_cast<unsigned char>(kana.half_width[1]) : 0;
    if (kana.nearest) {
      // Written in the form of another kana, or in a form no kana has (ﾜﾞ).
      const Kana* other = OfHalfWidth(base, mark);
      EXPECT_TRUE(other == nullptr || other->half_width == kana.half_width);
      EXPECT_NE(other, &kana);
      continue;
    }
    EXPECT_TRUE(forms.insert(kana.half_width).second) << "two kana of one form";
    EXPECT_EQ(OfHalfWidth(base, mark), &kana);
  }
  // Every half-width kana byte but the long-vowel mark is a kana by itself.
  for (unsigned b = 0xA6; b <= 0xDD; ++b) {
    EXPECT_EQ(OfHalfWidth(static_cast<unsigned char>(b)) != nullptr, b != 0xB0) << std::hex << b;
  }
  EXPECT_EQ(OfHalfWidth(0xC5, kVoicedMark), nullptr);  // ﾅﾞ
  EXPECT_EQ(OfHalfWidth(0xDE), nullptr);               // a lone mark
}

}  // namespace
}  // namespace novark::kana
