// What the first block of an input is taken for: conservative, so that any
// Shift-JIS text, even constructed lines with few commas, stays as it was.
#include "converter/core/input_recognition.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

std::string FirstLine(const std::string& fixture) {
  std::string text = testing::ReadFile(std::string(NOVARK_TEST_DATA) + "/" + fixture);
  return text.substr(0, text.find('\n') + 1);
}

std::string Utf16Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += {c, '\0'};
  return out;
}

TEST(RecognizeInput, TellsTheListsAndTheirLookalikesApart) {
  const std::string ken_all = FirstLine("ken_all_head.csv");
  const std::string utf8_list = FirstLine("utf_ken_all_sample.csv");
  const std::string business = FirstLine("jigyosyo_head.csv");
  std::string bytes_0_to_255;
  for (int i = 0; i < 1024; ++i) bytes_0_to_255 += static_cast<char>(i);

  struct Case {
    const char* what;
    std::string block;
    bool complete;
    InputShape shape;
  };
  const Case cases[] = {
      {"empty file", "", true, InputShape::kShiftJisText},
      {"constructed ASCII lines", "a,b\nno commas\n", true, InputShape::kShiftJisText},
      {"KEN_ALL.CSV", ken_all + ken_all, true, InputShape::kShiftJisText},
      {"Shift-JIS cut in a character", ken_all + ken_all.substr(0, 30), false,
       InputShape::kShiftJisText},
      {"a stray NUL is left to the run", "a\nb\0c\n" + ken_all, true, InputShape::kShiftJisText},
      {"a short list with stray control bytes",
       "99999,\"999  \",\"9999999\",\"TOU\",\"NAKA\",\"TOU\",\"X\x01\",\"Y\x7f\",\"Z\",0,0,0,0,0,0\n",
       true, InputShape::kShiftJisText},
      {"Shift-JIS kana that read as two-byte UTF-8",
       sjis::FromUtf8("99999,\"999  \",\"9999999\",\"ﾄｳ\",\"ﾅｶ\",\"ﾄｳ\",\"X\",\"Y\",\"Z\",0,0,0,0,0,0\n"),
       true, InputShape::kShiftJisText},
      {"UTF-8 edition", utf8_list + utf8_list, true, InputShape::kUtf8List},
      {"UTF-8 edition cut in a character", utf8_list + utf8_list.substr(0, 28), false,
       InputShape::kUtf8List},
      {"UTF-8 edition with a byte-order mark", "\xEF\xBB\xBF" + utf8_list, true,
       InputShape::kUtf8List},
      {"KEN_ALL.CSV turned into UTF-8", sjis::ToUtf8(ken_all), true, InputShape::kUtf8List},
      {"other UTF-8 text", "名前,住所\n山田,東京都\n", true, InputShape::kOtherUtf8Text},
      {"UTF-8 line cut by the block", utf8_list.substr(0, 60), false, InputShape::kOtherUtf8Text},
      {"business-office list", business + business, true, InputShape::kBusinessOfficeList},
      {"business-office list in UTF-8", sjis::ToUtf8(business), true,
       InputShape::kBusinessOfficeList},
      {"business-office name with a comma",
       sjis::FromUtf8("01101,\"ｶﾌﾞ\",\"株式会社　甲,乙\",\"北海道\",\"札幌市中央区\",\"北一条西\","
                      "\"６丁目\",\"0608621\",\"060  \",\"札幌中央\",0,0,0\r\n"),
       true, InputShape::kBusinessOfficeList},
      {"UTF-16 text", Utf16Le(sjis::ToUtf8(ken_all)), true, InputShape::kBinary},
      {"every byte value", bytes_0_to_255, true, InputShape::kBinary},
      {"bytes that begin no Shift-JIS character", std::string(300, '\xFD') + "\n", true,
       InputShape::kBinary},
      {"ZIP archive", std::string("PK\x03\x04\x14\0", 6), false, InputShape::kZipArchive},
      {"empty ZIP archive", std::string("PK\x05\x06", 4) + std::string(18, '\0'), true,
       InputShape::kZipArchive},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecognizeInput(c.block, c.complete), c.shape) << c.what;
  }
}

}  // namespace
}  // namespace novark::converter
