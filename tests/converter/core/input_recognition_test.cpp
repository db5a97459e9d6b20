// What the first block of an input is taken for: conservative, so that any
// Shift-JIS text, even constructed lines with few commas, stays as it was.
#include "converter/core/input_recognition.h"

#include <gtest/gtest.h>

#include <random>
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
  // The first two lines of a record file as the converter writes them.
  const std::string record_file =
      ken_all.substr(0, ken_all.size() - 2) +
      ",\"HOKKAIDO\",\"SAPPOROSHI CHUO-KU\",\"IKANIKEISAIGANAIBAAI\",0\r\n" +
      ken_all.substr(0, ken_all.size() - 2) +
      ",\"HOKKAIDO\",\"SAPPOROSHI CHUO-KU\",\"IKANIKEISAIGANAIBAAI\",150\r\n";

  struct Case {
    const char* what;
    std::string block;
    bool complete;
    InputShape shape;
  };
  const Case cases[] = {
      // Text with no line of the list's shape holds no list to convert.
      {"empty file", "", true, InputShape::kNoListLine},
      {"constructed ASCII lines", "a,b\nno commas\n", true, InputShape::kNoListLine},
      {"a build script", "cmake_minimum_required(VERSION 3.25)\nproject(x)\n", true,
       InputShape::kNoListLine},
      {"a header alone", "jis,old,postal\r\n", true, InputShape::kNoListLine},
      {"a header, then the list", "jis,old,postal\r\n" + ken_all, true, InputShape::kShiftJisText},
      // The converter's own output given as its input (arguments swapped).
      {"the record file", record_file, true, InputShape::kRecordFile},
      {"the record file cut in its first block", record_file.substr(0, 200), false,
       InputShape::kRecordFile},
      {"a record file of no record", "\x1A\x1A\x1A\x1A", true, InputShape::kRecordFile},
      {"KEN_ALL.CSV", ken_all + ken_all, true, InputShape::kShiftJisText},
      {"Shift-JIS cut in a character", ken_all + ken_all.substr(0, 30), false,
       InputShape::kShiftJisText},
      {"a stray NUL is left to the run", std::string("a\nb\0c\n", 6) + ken_all, true,
       InputShape::kShiftJisText},
      {"a short list with stray control bytes",
       "99999,\"999  "
       "\",\"9999999\",\"TOU\",\"NAKA\",\"TOU\",\"X\x01\",\"Y\x7f\",\"Z\",0,0,0,0,0,0\n",
       true, InputShape::kShiftJisText},
      {"Shift-JIS kana that read as two-byte UTF-8",
       sjis::FromUtf8(
           "99999,\"999  \",\"9999999\",\"ﾄｳ\",\"ﾅｶ\",\"ﾄｳ\",\"X\",\"Y\",\"Z\",0,0,0,0,0,0\n"),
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

// Input with no line of the list's shape holds no list, whatever else it
// holds: it is refused before a run could replace a record file with nothing.
TEST(HasListShapedLine, FindsALineOfTheListAnywhereInTheBlockAndNothingElse) {
  const std::string ken_all = FirstLine("ken_all_head.csv");  // ends in CR LF
  const std::string utf8_list = FirstLine("utf_ken_all_sample.csv");
  const std::string business = FirstLine("jigyosyo_head.csv");
  const std::string constructed =
      "99999,\"999  \",\"9999999\",\"TOU\",\"NAKA\",\"TOU\",\"X\",\"Y\",\"Z\",0,0,0,0,0,0";
  struct Case {
    const char* what;
    std::string block;
    bool complete;
    bool list;
  };
  const Case cases[] = {
      {"empty file", "", true, false},
      {"blank lines", "\r\n\n   \r\n\t\n", true, false},
      {"a header alone",
       "jis,old,postal,pref_kana,city_kana,town_kana,pref,city,town,a,b,c,d,e,f\r\n", true, false},
      {"a header, then the list", "jis,old,postal\r\n" + ken_all, true, true},
      {"KEN_ALL.CSV", ken_all, true, true},
      {"the UTF-8 edition, byte-order mark first", "\xEF\xBB\xBF" + utf8_list, true, true},
      {"a last line without its LF", constructed, true, true},
      {"a line cut off by the block", constructed, false, false},
      {"the business-office list", business, true, false},
      {"a record line of the record file", constructed + ",\"TOU\",\"NAKA\",\"TOU\",0\r\n", true,
       false},
      {"fourteen fields", constructed.substr(0, constructed.rfind(',')) + "\n", true, false},
      {"sixteen fields", constructed + ",0\n", true, false},
      {"commas inside quotes, past the first sixteen bytes",
       "99999,\"999  \",\"9999999\",\"TOU\",\"NAKA\",\"TOU\",\"X,1,2\",\"Y\",\"Z,,\",0,0,0,0,0,0\n",
       true, true},
      {"a code of six digits", "99999,\"999  \",\"999999\",\"T\",\"N\",\"T\",X,Y,Z,0,0,0,0,0,0\n",
       true, false},
      {"readings not quoted", "99999,\"999  \",\"9999999\",T,N,T,X,Y,Z,0,0,0,0,0,0\n", true, false},
      {"other text", "# services\nhttp 80/tcp\n", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasListShapedLine(c.block, c.complete), c.list) << c.what;
  }
}

// The run's line-by-line judge, fed the input in pieces of any size as the
// input's source hands it on: how many bytes it lets through, and why it
// stopped.
struct Fed {
  std::size_t handed;
  LineFault fault;
};
Fed Feed(bool utf8, const std::string& input, std::size_t piece) {
  ListLineChecker checker(utf8);
  std::string pending;
  std::size_t handed = 0;
  for (std::size_t at = 0; at < input.size() && checker.fault() == LineFault::kNone; at += piece) {
    pending += input.substr(at, piece);
    const std::size_t ready = checker.Check(pending);
    handed += ready;
    pending.erase(0, ready);
  }
  if (checker.fault() == LineFault::kNone) handed += checker.Finish(pending);
  return {handed, checker.fault()};
}

TEST(ListLineChecker, StopsAtTheFirstLineOfAnotherShapeOrEncodingWhereverThePiecesEnd) {
  const std::string sjis = FirstLine("ken_all_head.csv");
  const std::string utf8 = FirstLine("utf_ken_all_sample.csv");
  const std::string business = FirstLine("jigyosyo_head.csv");
  const std::string list = sjis + sjis + sjis;
  // Kanji whose Shift-JIS bytes happen to be valid UTF-8 (E3 81 82 is あ),
  // readings empty: no line of the UTF-8 edition.
  const std::string utf8_lookalike =
      "99999,\"999  \",\"9999999\",\"\",\"\",\"\",\"\xE3\x81\x82\x41\",\"X\",\"Y\",0,0,0,0,0,0\r\n";
  struct Case {
    const char* what;
    bool utf8;
    std::string input;
    std::size_t handed;  // npos: all of it
    LineFault fault;
  };
  const std::size_t all = std::string::npos;
  const Case cases[] = {
      {"the Shift-JIS list", false, list, all, LineFault::kNone},
      {"the UTF-8 edition, byte-order mark first", true, "\xEF\xBB\xBF" + utf8 + utf8, all,
       LineFault::kNone},
      {"a last line without its line feed", false, list + sjis.substr(0, sjis.size() - 2), all,
       LineFault::kNone},
      {"one UTF-8 line in the Shift-JIS list", false, list + utf8 + sjis, list.size(),
       LineFault::kOtherEncoding},
      {"one Shift-JIS line in the UTF-8 edition", true, utf8 + sjis + utf8, utf8.size(),
       LineFault::kOtherEncoding},
      {"Shift-JIS kanji that read as UTF-8", false, list + utf8_lookalike + sjis, all,
       LineFault::kNone},
      {"a text file appended", false, list + "# services\nhttp 80/tcp\n", list.size(),
       LineFault::kNotListShaped},
      {"a blank line in the middle", false, sjis + "\r\n" + sjis, sjis.size(),
       LineFault::kNotListShaped},
      {"a last line of text without its line feed", false, list + "EOF", list.size(),
       LineFault::kNotListShaped},
      // The run stops at these itself, naming the line.
      {"a NUL byte", false, list + std::string("a\0b\n", 4) + sjis, all, LineFault::kNone},
      {"a business-office line", false, list + business, all, LineFault::kNone},
      {"a line longer than the run reads", false, list + std::string(3000, 'x') + "\n" + sjis, all,
       LineFault::kNone},
      // Nothing after the first 0x1A is read by the run.
      {"text after an end mark", false, list + "\x1A\x1A\x1A\x1A\r\n# text\n", all,
       LineFault::kNone},
      {"text before an end mark", false, list + "# text\x1A", list.size(),
       LineFault::kNotListShaped},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, c.input.size()}) {
      const Fed fed = Feed(c.utf8, c.input, piece);
      EXPECT_EQ(fed.handed, c.handed == all ? c.input.size() : c.handed) << c.what << ", " << piece;
      EXPECT_EQ(fed.fault, c.fault) << c.what << ", " << piece;
    }
  }
}

// A later block of a Shift-JIS input is no text exactly when a first block
// with the same bytes would be: random blocks of Shift-JIS characters, ASCII,
// and bytes no text holds, at densities around the threshold, judged by both.
TEST(CheckStretch, ShiftJisBlockIsBinaryExactlyWhenAFirstBlockWouldBe) {
  const std::string pieces[] = {
      "\x96\x6B",  // 北 (a lead byte with an ASCII-range trail)
      "\x8B\xE6",  // 区 (a trail in the lead range)
      "\xB1",      // ｱ
      ",",        "\"",   "0",    "\n",   "\r\n",
      "\x81",  // a lead byte alone before whatever follows
      "\x80",     "\xA0", "\xFD", "\x7F", "\x01", "\0",
  };
  std::mt19937 random(10);
  int binary = 0;
  for (int round = 0; round < 3000; ++round) {
    // Mostly text; bad pieces at a rate between none and a few percent.
    const int bad_rate = static_cast<int>(random() % 60);
    std::string block;
    const std::size_t size = 1 + random() % 4000;
    while (block.size() < size) {
      bool bad = static_cast<int>(random() % 1000) < bad_rate;
      block += bad ? pieces[8 + random() % 7] : pieces[random() % 8];
    }
    const bool first_block_binary = RecognizeInput(block, false) == InputShape::kBinary;
    const StretchFault fault = CheckStretch(block, false);
    // No whole UTF-8 line can come out of these pieces: kOtherEncoding would
    // be a fault of its own.
    ASSERT_NE(fault, StretchFault::kOtherEncoding) << round;
    ASSERT_EQ(fault == StretchFault::kBinary, first_block_binary) << round;
    binary += first_block_binary;
  }
  EXPECT_GT(binary, 300);  // both verdicts were reached often
  EXPECT_LT(binary, 2700);
}

TEST(CheckStretch, OtherEncodingAfterTheFirstBlockIsToldFromNoText) {
  const std::string sjis_list = sjis::FromUtf8(
      "01101,\"060  \",\"0600000\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\","
      "\"北海道\",\"札幌市中央区\",\"以下に掲載がない場合\",0,0,0,0,0,0\r\n");
  const std::string utf8_list = sjis::ToUtf8(sjis_list);
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    const char* what;
    std::string stretch;
    bool utf8;
    StretchFault fault;
  };
  const Case cases[] = {
      {"Shift-JIS list", times(sjis_list, 300), false, StretchFault::kNone},
      {"cut in a character at the start", times(sjis_list, 300).substr(33), false,
       StretchFault::kNone},
      {"UTF-8 lines in the Shift-JIS list", times(utf8_list, 300), false,
       StretchFault::kOtherEncoding},
      {"where the Shift-JIS list turns into UTF-8", times(sjis_list, 30) + times(utf8_list, 270),
       false, StretchFault::kOtherEncoding},
      {"UTF-8 edition", times(utf8_list, 300), true, StretchFault::kNone},
      {"UTF-8 cut in a character at the start", times(utf8_list, 300).substr(34), true,
       StretchFault::kNone},
      {"Shift-JIS lines in the UTF-8 edition", times(sjis_list, 300), true,
       StretchFault::kOtherEncoding},
      {"control bytes", times(std::string("\x01\x02") + "abc\n", 3000), false,
       StretchFault::kBinary},
      {"control bytes in the UTF-8 edition", times(std::string("\x01\x02") + "abc\n", 3000), true,
       StretchFault::kBinary},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckStretch(c.stretch, c.utf8), c.fault) << c.what;
}

}  // namespace
}  // namespace novark::converter
