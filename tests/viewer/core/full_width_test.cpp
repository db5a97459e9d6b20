// ToHalfWidth: what an input method gives, in the data file's form.
#include "viewer/core/full_width.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_files.h"

namespace novark::viewer {
namespace {

using testing::Sj;
using testing::U8;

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
      {"新宿〒　", "新宿〒　"},  // kanji, 〒 and the full-width space stay
      {"ｾﾀｶﾞﾔ abc", "ｾﾀｶﾞﾔ abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(HalfWidth(Sj(c.typed))), c.half) << c.typed;
  // A lead byte with nothing after it passes alone.
  EXPECT_EQ(HalfWidth("\x82"), "\x82");
  EXPECT_EQ(HalfWidth("a\x83"), "a\x83");
}

}  // namespace
}  // namespace novark::viewer
