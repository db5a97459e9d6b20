// Romanization of the three readings, and the trim of the tail's leading
// blanks. Readings are written in UTF-8 here and turned into the Shift-JIS
// bytes of a real line.
#include "converter/core/romanize.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"

namespace novark::converter {
namespace {

// The raw tail of a KEN_ALL-shaped line whose three readings are given.
std::string RawTail(const std::string& pref, const std::string& city, const std::string& town) {
  std::string line =
      sjis::FromUtf8("01101,\"060  \",\"0600000\",\"" + pref + "\",\"" + city + "\",\"" + town +
                     "\",\"北海道\",\"札幌市\",\"町\",0,0,0,0,0,0\n");
  RomajiTail tail;
  tail.Clear();
  RomanizeKana(line.c_str(), tail);
  return std::string(tail.view());
}

std::string PrefectureRomaji(const std::string& reading) {
  std::string tail = RawTail(reading, "", "");
  // ","<prefecture>","","
  EXPECT_EQ(tail.substr(0, 3), "\",\"");
  EXPECT_EQ(tail.substr(tail.size() - 6), "\",\"\",\"");
  return tail.substr(3, tail.size() - 9);
}

TEST(RomanizeKana, ReadingsFollowTheFixedScheme) {
  struct Case {
    const char* reading;
    const char* romaji;
  };
  // clang-format off
  const Case cases[] = {
      {"ﾄｳｷｮｳﾄ", "TOUKIYOUTO"},
      {"ｼﾝｼﾞｭｸ", "SINZIYUKU"},
      {"ﾎｯｶｲﾄﾞｳ", "HOTUKAIDOU"},
      {"ﾌｸｵｶ", "FUKUOKA"},
      {"ﾁｮｳﾒ", "TIYOUME"},
      {"ﾊﾟﾝ", "PAN"},
      {"ｾﾝﾀｰ", "SENTA"},                 // the long-vowel mark gives nothing
      {"ｳﾞｨ", "I"},                      // ｳﾞ has no entry; small ｨ gives I
      {"ﾅﾞ", ""},                        // a pair without entry gives nothing
      {"aﾞ", ""},                        // so does an ASCII letter with a mark
      {"(1ﾁｮｳﾒ)", "(1TIYOUME)"},         // ASCII passes, in place
      {"abc", "abc"},                    // lower case stays lower case
      {"ｲ ﾛ", "IRO"},                    // a half-width space is dropped
      {"ﾞｱ", "A"},                       // a lone mark goes with the quote before it
      {"ﾟｱ", "A"},
      {"ｱ　ｲ", "A@I"},                   // a full-width space leaves its 0x40
      {"ｦﾝｯ", "ONTU"},
      {"ｧｨｩｪｫｬｭｮ", "AIUEOYAYUYO"},
      {"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞ", "GAGIGUGEGOZAZIZUZEZO"},
      {"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", "DADIDUDEDOBABIBUBEBO"},
      {"ﾋﾟﾌﾟﾍﾟﾎﾟ", "PIPUPEPO"},
      {"ﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜ", "MAMIMUMEMOYAYUYORARIRURERO" "WA"},
      {"ｶﾞﾞ", "GA"},                     // a doubled mark: the second is judged alone
      {"ｰｰｰ", ""},                       // only long-vowel marks: an empty field
      {"ｱ｡｢｣､･ｲ", "AI"},                 // half-width punctuation 0xA1 to 0xA5 gives nothing
      {"ｱ\x7fｲ", "AI"},                  // nor does DEL
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(PrefectureRomaji(c.reading), c.romaji) << c.reading;
  }
}

TEST(RomanizeKana, TailHasThreeReadingsBetweenSeparators) {
  EXPECT_EQ(RawTail("ｱｲｳ", "ｶｷﾞ", "ﾊﾟﾝ"), "\",\"AIU\",\"KAGI\",\"PAN");
  EXPECT_EQ(RawTail("ｱ", "", "ｲ"), "\",\"A\",\"\",\"I");
}

TEST(RomanizeKana, BytesOutsideTheWindowGiveNothing) {
  // Kana and ASCII before the third comma and after the sixth are ignored;
  // double-byte characters inside the window lose their lead byte.
  std::string line = sjis::FromUtf8("ｱ,ｲ,ｳ,\"ｴ\",\"東\",\"ｶ\",ｷ,ｸ\n");
  RomajiTail tail;
  tail.Clear();
  RomanizeKana(line.c_str(), tail);
  // 東 is 0x93 0x8C: 0x93 is dropped, 0x8C (no kana, no ASCII) too.
  EXPECT_EQ(tail.view(), "\",\"E\",\"\",\"KA");

  // Bytes 0xE0 to 0xFF that are no character's lead give nothing either.
  line = "1,2,3,\"\xB1\xE0\xFD\xFE\xFF\xB2\",\"\",\"\",7\n";  // ｱ .... ｲ
  tail.Clear();
  RomanizeKana(line.c_str(), tail);
  EXPECT_EQ(tail.view(), "\",\"AI\",\"\",\"");
}

TEST(RomanizeKana, ACommaRightBeforeAMarkGivesNoSeparator) {
  // The comma and the mark are taken as a pair, like any byte before a mark,
  // so the city's reading runs on into the prefecture's field.
  std::string line = sjis::FromUtf8("01101,\"060  \",\"0600000\",\"ｱ\",ﾞｲ,\"ｳ\",\"北海道\",0\n");
  RomajiTail tail;
  tail.Clear();
  RomanizeKana(line.c_str(), tail);
  EXPECT_EQ(tail.view(), "\",\"AI\",\"U");
  line = sjis::FromUtf8("01101,\"060  \",\"0600000\",\"ｱ\",\"ｲ\",ﾟｳ,\"北海道\",0\n");
  tail.Clear();
  RomanizeKana(line.c_str(), tail);
  EXPECT_EQ(tail.view(), "\",\"A\",\"IU");
}

TEST(RomanizeKana, LineWithFewerThanSixCommasRunsToItsEnd) {
  std::string line = sjis::FromUtf8("1,2,3,\"ｱ\",ｲ\n");
  RomajiTail tail;
  tail.Clear();
  RomanizeKana(line.c_str(), tail);
  EXPECT_EQ(tail.view(), "\",\"A\",\"I");  // the LF is dropped
}

TEST(RomanizeKana, OverlongTailIsCutAtItsBufferAndMarked) {
  std::string line = "1,2,3," + std::string(1000, '\xBC') + "\n";  // ｼ ×1000 → SI ×1000
  RomajiTail tail;
  tail.Clear();
  RomanizeKana(line.c_str(), tail);
  EXPECT_TRUE(tail.overflowed);
  EXPECT_EQ(tail.length, sizeof(tail.bytes) - 1);
  EXPECT_EQ(tail.bytes[tail.length], '\0');
}

TEST(TrimLeadingBlanks, RemovesOnlyLeadingBlanks) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  // clang-format off
  const Case cases[] = {
      {" ,\"", ",\""},
      {"  \x81\x40 \x81\x40", ""},
      {"\"  A", "A"},                // a first quote counts as a blank
      {"\x81\x40" "A B ", "A B "},   // inner and trailing blanks stay
      {"A\"", "A\""},                // a quote elsewhere stays
      {"", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    RomajiTail tail;
    tail.Clear();
    tail.Append(c.text);
    EXPECT_EQ(TrimLeadingBlanks(tail), c.trimmed.size()) << c.text;
    EXPECT_EQ(tail.view(), c.trimmed) << c.text;
    EXPECT_FALSE(tail.overflowed);
  }
}

TEST(TrimLeadingBlanks, TextLongerThanItsWorkBufferIsCutAndMarked) {
  RomajiTail tail;
  tail.Clear();
  tail.Append(" " + std::string(600, 'A'));
  EXPECT_EQ(TrimLeadingBlanks(tail), 511u);
  EXPECT_TRUE(tail.overflowed);
}

}  // namespace
}  // namespace novark::converter
