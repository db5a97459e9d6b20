// The one full-width to half-width folding: what an input method and the
// UTF-8 edition give, in the list's form.
#include "common/full_width.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"
#include "tests/support/record_files.h"

namespace novark {
namespace {

using testing::Sj;
using testing::U8;

// A code point of the basic plane from U+0800 on, as UTF-8.
std::string Utf8(char32_t cp) {
  return {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

std::string HalfWidth(const std::string& sjis) {
  std::string out(sjis.size(), '\0');
  out.resize(ToHalfWidth(sjis, out.data()));
  return out;
}

TEST(ToHalfWidth, GivesEveryKanaInHalfWidthWithItsMarkSplitOff) {
  const std::string katakana =
      "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトド"
      "ナニヌネノハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲン";
  const std::string hiragana =
      "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとど"
      "なにぬねのはばぱひびぴふぶぷへべぺほぼぽまみむめもゃやゅゆょよらりるれろゎわゐゑをん";
  const std::string half =
      "ｧｱｨｲｩｳｪｴｫｵｶｶﾞｷｷﾞｸｸﾞｹｹﾞｺｺﾞｻｻﾞｼｼﾞｽｽﾞｾｾﾞｿｿﾞﾀﾀﾞﾁﾁﾞｯﾂﾂﾞﾃﾃﾞﾄﾄﾞ"
      "ﾅﾆﾇﾈﾉﾊﾊﾞﾊﾟﾋﾋﾞﾋﾟﾌﾌﾞﾌﾟﾍﾍﾞﾍﾟﾎﾎﾞﾎﾟﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜﾜｲｴｦﾝ";
  EXPECT_EQ(U8(HalfWidth(Sj(katakana))), half);
  EXPECT_EQ(U8(HalfWidth(Sj(hiragana))), half);
  EXPECT_EQ(U8(HalfWidth(Sj("ヴヵヶ"))), "ｳﾞｶｹ");
}

TEST(ToHalfWidth, TurnsTypedWordsIntoTheFilesForm) {
  struct Case {
    const char* typed;
    const char* half;
  };
  const Case cases[] = {
      {"しんじゅく", "ｼﾝｼﾞｭｸ"},
      {"シンジュク", "ｼﾝｼﾞｭｸ"},
      {"せんたー", "ｾﾝﾀｰ"},
      {"ヴィラ", "ｳﾞｨﾗ"},
      {"しぶやｸ", "ｼﾌﾞﾔｸ"},  // half-width kana pass as they are
      {"１００－０００１", "100-0001"},
      {"ＡＢＣａｂｃ（１）", "ABCabc(1)"},
      {"、。・「」", "､｡･｢｣"},
      {"新宿〒", "新宿〒"},  // kanji and 〒 stay
      {"ＡＢ　１", "AB 1"},  // the full-width space is a space
      {"＂，", "＂，"},      // the quote and the comma would change the fields
      {"ｾﾀｶﾞﾔ abc", "ｾﾀｶﾞﾔ abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(HalfWidth(Sj(c.typed))), c.half) << c.typed;
  // A lead byte with nothing after it passes alone.
  EXPECT_EQ(HalfWidth("\x82"), "\x82");
  EXPECT_EQ(HalfWidth("a\x83"), "a\x83");
}

// Full-width ASCII, U+FF01 to U+FF5E, is ASCII, whether it comes as its
// Shift-JIS form or, in the UTF-8 edition, as its code point; so is what
// code page 932 writes in its place (− U+2212, 〜 U+301C).
TEST(HalfWidthOf, FullWidthAsciiIsAscii) {
  auto code = [](char32_t cp) {
    const std::string sjis = sjis::FromUtf8(Utf8(cp));
    return sjis.size() == 2 ? static_cast<unsigned>(static_cast<unsigned char>(sjis[0]) << 8 |
                                                    static_cast<unsigned char>(sjis[1]))
                            : 0u;
  };
  for (char32_t cp = 0xFF01; cp <= 0xFF5E; ++cp) {
    const bool field_mark = cp == 0xFF02 || cp == 0xFF0C;  // ＂ and ，
    char half[2];
    ASSERT_NE(code(cp), 0u) << std::hex << static_cast<unsigned>(cp);
    ASSERT_EQ(HalfWidthOfShiftJis(code(cp), half), field_mark ? 0u : 1u)
        << std::hex << static_cast<unsigned>(cp);
    if (!field_mark) {
      EXPECT_EQ(half[0], static_cast<char>(cp - 0xFEE0)) << std::hex << static_cast<unsigned>(cp);
    }
    ASSERT_EQ(HalfWidthOfCodePoint(cp, code(cp), half), field_mark ? 0u : 1u)
        << std::hex << static_cast<unsigned>(cp);
  }
  for (auto [cp, ascii] : {std::pair<char32_t, char>{0x2212, '-'}, {0x301C, '~'}, {0x2019, '\''}}) {
    char half[2];
    ASSERT_EQ(HalfWidthOfCodePoint(cp, code(cp), half), 1u)
        << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(half[0], ascii) << std::hex << static_cast<unsigned>(cp);
  }
}

// Kana without a Shift-JIS form are folded by their code point.
TEST(HalfWidthOf, KanaWithoutAShiftJisFormByTheirCodePoint) {
  struct Case {
    char32_t cp;
    const char* half;
  };
  const Case cases[] = {{0x3094, "ｳﾞ"}, {0x3095, "ｶ"},  {0x3096, "ｹ"},
                        {0x30F7, "ﾜﾞ"}, {0x30F8, "ｲﾞ"}, {0x30F9, "ｴﾞ"},
                        {0x30FA, "ｦﾞ"}, {0x3099, "ﾞ"},  {0x309A, "ﾟ"}};
  for (const Case& c : cases) {
    char half[2];
    const std::size_t n = HalfWidthOfCodePoint(c.cp, 0, half);
    EXPECT_EQ(U8(std::string(half, n)), c.half) << std::hex << static_cast<unsigned>(c.cp);
  }
  char half[2];
  EXPECT_EQ(HalfWidthOfCodePoint(0x4E00, 0x88EA, half), 0u);  // 一 stays
}

}  // namespace
}  // namespace novark
