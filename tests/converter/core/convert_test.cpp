// The conversion run: record lines, back-links, the end mark, and what the
// window is told in each outcome.
#include "converter/core/convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "tests/support/memory_sink.h"
#include "tests/support/recording_conversion_window.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::MemorySink;

using testing::RecordingConversionWindow;

struct RunResult {
  std::string output;
  std::vector<std::string> events;
  ConversionOutcome outcome;
};

// Converts `input` (Shift-JIS bytes) into memory; the sink takes at most
// `capacity` bytes before it fails.
RunResult Convert(const std::string& input, std::size_t capacity = std::string::npos,
                  bool close_fails = false) {
  RunResult run;
  TextReader reader(MemorySource(input));
  TextWriter writer(std::make_unique<MemorySink>(&run.output, capacity, close_fails));
  RecordingConversionWindow window;
  run.outcome = ConvertFile(reader, writer, window);
  EXPECT_FALSE(reader.is_open());
  EXPECT_FALSE(writer.is_open());
  run.events = window.events;
  return run;
}

const std::string kEndMark = "\x1A\x1A\x1A\x1A";

std::string Line(const std::string& utf8) {
  return sjis::FromUtf8(utf8);
}

TEST(ConvertFile, TwoConstructedLinesGiveTheDocumentedRecordLines) {
  std::string input = Line(
      "99999,\"999  \",\"9999999\",\"ｱｲｳ\",\"ｶｷﾞ\",\"ﾊﾟﾝ\",\"県\",\"市\",\"町\",0,0,0,0,0,0\r\n"
      "99998,\"998  \",\"9999998\",\"ﾄｳｷｮｳﾄ\",\"ｼﾝｼﾞｭｸ\",\"ｾﾝﾀｰ(1ﾁｮｳﾒ)\",\"都\",\"区\",\"町\","
      "0,0,1,0,0,0\r\n");
  std::string line1 = Line(
      "99999,\"999  \",\"9999999\",\"ｱｲｳ\",\"ｶｷﾞ\",\"ﾊﾟﾝ\",\"県\",\"市\",\"町\",0,0,0,0,0,0,"
      "\"AIU\",\"KAGI\",\"PAN\",0");
  std::string line2 = Line(
      "99998,\"998  \",\"9999998\",\"ﾄｳｷｮｳﾄ\",\"ｼﾝｼﾞｭｸ\",\"ｾﾝﾀｰ(1ﾁｮｳﾒ)\",\"都\",\"区\",\"町\","
      "0,0,1,0,0,0,\"TOUKIYOUTO\",\"SINZIYUKU\",\"SENTA(1TIYOUME)\",89");
  ASSERT_EQ(line1.size(), 89u);

  RunResult run = Convert(input);
  EXPECT_EQ(run.output, line1 + "\r\n" + line2 + "\r\n" + kEndMark);
  EXPECT_EQ(run.events, (std::vector<std::string>{"busy", "idle", "message:変換修正完了",
                                                  "status:総レコード数= 2"}));
  EXPECT_EQ(run.outcome.result, ConversionResult::kCompleted);
}

TEST(ConvertFile, EmptyInputGivesTheEndMarkAlone) {
  RunResult run = Convert("");
  EXPECT_EQ(run.output, kEndMark);
  EXPECT_EQ(run.events.back(), "status:総レコード数= 0");
}

TEST(ConvertFile, BackLinkIsTheLengthOfTheOneLineBefore) {
  RunResult run =
      Convert(Line("a,b,c,\"ｱ\",\"\",\"\",x\nlonger line,b,c,\"ｲ\",\"\",\"\",y\nz,b,c,,,,\n"));
  // Each record: the input line, ","<romaji>","","" and the back-link.
  const std::string r1 = "a,b,c,\"ｱ\",\"\",\"\",x,\"A\",\"\",\"\",0";
  const std::string r2 = "longer line,b,c,\"ｲ\",\"\",\"\",y,\"I\",\"\",\"\",";
  std::string l1 = Line(r1);
  std::string l2 = Line(r2) + std::to_string(l1.size());
  std::string l3 = "z,b,c,,,,,\"\",\"\",\"\"," + std::to_string(l2.size());
  EXPECT_EQ(run.output, l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n" + kEndMark);
}

TEST(ConvertFile, InputTextModeDropsCrAndStopsAtTheFirst1A) {
  RunResult run =
      Convert(Line("a,b,c,\"ｱ\r\",\"\",\"\"\r\n\x1A"
                   "b,b,c,d,e,f\n"));
  EXPECT_EQ(run.output, Line("a,b,c,\"ｱ\",\"\",\"\",\"A\",\"\",\"\",0\r\n") + kEndMark);
}

TEST(ConvertFile, LastLineWithoutLineEndKeepsItsLastByte) {
  RunResult run = Convert(Line("a,b,c,\"ｱ\",\"\",\"\",0,1,2"));
  EXPECT_EQ(run.output, Line("a,b,c,\"ｱ\",\"\",\"\",0,1,2,\"A\",\"\",\"\",0\r\n") + kEndMark);
}

TEST(ConvertFile, EveryLineGetsThreeRomajiFieldsWhateverItsCommas) {
  struct Case {
    std::string input;
    std::string record;
  };
  const Case cases[] = {
      {"\n", ",\"\",\"\",\"\",0"},
      {"no commas\n", "no commas,\"\",\"\",\"\",0"},
      {"a,b\n", "a,b,\"\",\"\",\"\",0"},
      {"a,b,c,\"ｱ\"\n", "a,b,c,\"ｱ\",\"A\",\"\",\"\",0"},
      {"a,b,c,\"ｱ\",\"ｲ\"\n", "a,b,c,\"ｱ\",\"ｲ\",\"A\",\"I\",\"\",0"},
  };
  for (const Case& c : cases) {
    RunResult run = Convert(Line(c.input));
    EXPECT_EQ(run.output, Line(c.record) + "\r\n" + kEndMark) << c.input;
  }
}

TEST(ConvertFile, LongestAllowedLineIsConvertedAndALongerOneStopsTheRun) {
  const std::string prefix = "a,b,c,\"ｱ\",\"\",\"\",";
  std::string fits = prefix + std::string(1022 - Line(prefix).size(), 'x');
  ASSERT_EQ(Line(fits).size(), 1022u);
  RunResult ok = Convert("first\n" + Line(fits) + "\n");
  EXPECT_EQ(ok.outcome.result, ConversionResult::kCompleted);
  EXPECT_EQ(ok.outcome.records, 2);

  RunResult run = Convert("first\n" + Line(fits) + "x\nthird\n");
  EXPECT_EQ(run.outcome.result, ConversionResult::kLineTooLong);
  EXPECT_EQ(run.outcome.line, 2);
  EXPECT_EQ(
      run.events,
      (std::vector<std::string>{
          "busy", "idle", "message:入力の2行目が長すぎます(1022バイトまで)\n変換を中止しました"}));
  // The first record was written; no end mark, no second half of line 2.
  EXPECT_EQ(run.output, Line("first,\"\",\"\",\"\",0\r\n"));
}

TEST(ConvertFile, NulByteStopsTheRunNamingTheLine) {
  RunResult run = Convert(std::string("a\nb\0c\n", 6));
  EXPECT_EQ(run.outcome.result, ConversionResult::kNulByte);
  EXPECT_EQ(run.outcome.line, 2);
  EXPECT_EQ(run.events.back(), "message:入力の2行目にNULバイトがあります\n変換を中止しました");
  EXPECT_EQ(run.output.find(kEndMark), std::string::npos);
}

TEST(ConvertFile, WriteFailureNamesTheRecordLineThatFailed) {
  // The sink takes the first record line and half of the second.
  std::string input = "a\nb\nc\n";
  std::size_t first = std::string(",\"\",\"\",\"\",0\r\n").size() + 1;
  struct Case {
    std::size_t capacity;
    const char* message;
  };
  const Case cases[] = {
      {0, "message:書き込みエラ－=1番目 (No space left on device)"},
      {first + 3, "message:書き込みエラ－=2番目 (No space left on device)"},
  };
  for (const Case& c : cases) {
    RunResult run = Convert(input, c.capacity);
    EXPECT_EQ(run.outcome.result, ConversionResult::kWriteError);
    EXPECT_EQ(run.events, (std::vector<std::string>{"busy", "idle", c.message}));
    EXPECT_EQ(run.outcome.status.ToString(), "write memory: No space left on device");
    EXPECT_EQ(run.output.find(kEndMark), std::string::npos);
  }
}

TEST(ConvertFile, FailureOfTheEndMarkOrTheCloseSaysSoNotARecordWrittenWhole) {
  std::string record = ",\"\",\"\",\"\",0\r\n";
  RunResult end_mark = Convert("a\n", 1 + record.size() + 2);  // half the end mark fits
  EXPECT_EQ(end_mark.outcome.result, ConversionResult::kEndMarkError);
  EXPECT_EQ(end_mark.events,
            (std::vector<std::string>{"busy", "idle",
                                      "message:終了マークの書き込みエラ－ (No space left on "
                                      "device)\n変換を中止しました"}));

  RunResult close = Convert("a\n", std::string::npos, /*close_fails=*/true);
  EXPECT_EQ(close.outcome.result, ConversionResult::kCloseError);
  EXPECT_EQ(close.events,
            (std::vector<std::string>{
                "busy", "idle",
                "message:出力ファイルを閉じる時のエラ－(ディスクの空きを確かめてください) "
                "(Input/output error)\n変換を中止しました"}));
  EXPECT_EQ(close.outcome.status.ToString(), "fsync memory: Input/output error");
}

TEST(ConvertFile, ReadingsThatRomanizeTooLongAreNotATooLongLine) {
  // 662 bytes: well within the read limit, but 320 ｷｮ become 1,280 bytes of romaji.
  std::string kana;
  for (int i = 0; i < 320; ++i) kana += "ｷｮ";
  std::string line = Line("1101,\"2\",\"3\",\"" + kana + "\",\"\",\"\"\n");
  ASSERT_EQ(line.size(), 662u);
  RunResult run = Convert(Line("a\n") + line);
  EXPECT_EQ(run.outcome.result, ConversionResult::kReadingTooLong);
  EXPECT_EQ(run.events.back(),
            "message:入力の2行目の読みはローマ字にすると長すぎます\n変換を中止しました");
}

TEST(ConvertFile, FullDeviceFailsFromTheFirstLine) {
  auto sink = OpenFileSink("/dev/full");
  ASSERT_TRUE(sink);
  TextReader reader(MemorySource("a,b,c,\"ｱ\",\"\",\"\"\n"));
  TextWriter writer(std::move(sink));
  RecordingConversionWindow window;
  ConversionOutcome outcome = ConvertFile(reader, writer, window);
  EXPECT_EQ(outcome.result, ConversionResult::kWriteError);
  EXPECT_EQ(window.events,
            (std::vector<std::string>{"busy", "idle",
                                      "message:書き込みエラ－=1番目 (No space left on device)"}));
  EXPECT_EQ(outcome.status.ToString(), "write /dev/full: No space left on device");
}

class BrokenSource final : public ByteSource {
 public:
  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = 0;
    if (done_++) return ReadStatus::IoError(Status::Failure(FileCall::kRead, "in", EIO));
    std::string first = "a\nb\n";
    *got = std::min(n, first.size());
    std::copy(first.begin(), first.begin() + *got, buf);
    return {};
  }

 private:
  int done_ = 0;
};

TEST(ConvertFile, ReadErrorIsNoEndOfInput) {
  std::string out;
  TextReader reader(std::make_unique<BrokenSource>());
  TextWriter writer(std::make_unique<MemorySink>(&out));
  RecordingConversionWindow window;
  ConversionOutcome outcome = ConvertFile(reader, writer, window);
  EXPECT_EQ(outcome.result, ConversionResult::kReadError);
  EXPECT_EQ(window.events.back(),
            "message:入力の読み込みエラー=3行目 (Input/output error)\n変換を中止しました");
  EXPECT_EQ(outcome.status.ToString(), "read in: Input/output error");
  EXPECT_EQ(out.find(kEndMark), std::string::npos);
}

// Two lines, then a failed read whose reason is `status`.
class FailingSource final : public ByteSource {
 public:
  explicit FailingSource(ReadStatus status) : status_(status) {}
  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = 0;
    if (done_++) return status_;
    std::string first = "a\nb\n";
    *got = std::min(n, first.size());
    std::copy(first.begin(), first.begin() + *got, buf);
    return {};
  }

 private:
  ReadStatus status_;
  int done_ = 0;
};

TEST(ConvertFile, ReadFailureNamesItsCause) {
  struct Case {
    ReadStatus status;
    ConversionResult result;
    const char* message;
  };
  const Case cases[] = {
      {ReadStatus::IoError(Status::Failure(FileCall::kFstat, "in", EIO)),
       ConversionResult::kReadError,
       "入力の読み込みエラー=3行目 (Input/output error)\n変換を中止しました"},
      {ReadStatus::ZipDamaged(), ConversionResult::kZipDamaged,
       "ZIPファイルの中身が壊れています(入力の3行目)\n変換を中止しました"},
      {ReadStatus::Changed(), ConversionResult::kInputChanged,
       "変換中に入力ファイルが変更されました\n変換を中止しました"},
      {ReadStatus::Binary(), ConversionResult::kInputRefused,
       "テキストのCSVファイルではありません\nKEN_ALL.CSVを指定してください"},
      {ReadStatus::MixedEditions(), ConversionResult::kInputRefused,
       "Shift-JIS版とUTF-8版が混ざっています\n"
       "KEN_ALL.CSVかutf_ken_all.csvのどちらかを指定してください"},
  };
  for (const Case& c : cases) {
    std::string out;
    TextReader reader(std::make_unique<FailingSource>(c.status));
    TextWriter writer(std::make_unique<MemorySink>(&out));
    RecordingConversionWindow window;
    EXPECT_EQ(ConvertFile(reader, writer, window).result, c.result) << c.message;
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"busy", "idle", std::string("message:") + c.message}));
    EXPECT_EQ(out.find(kEndMark), std::string::npos);
  }
}

TEST(ConvertFile, BusinessOfficeLinesAnywhereStopTheRunAsEnterWould) {
  const std::string list_line =
      "01101,\"060  \",\"0600000\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\","
      "\"北海道\",\"札幌市中央区\",\"以下に掲載がない場合\",0,0,0,0,0,0\r\n";
  const std::string office_line =
      "01101,\"(ｶﾌﾞ) ﾆﾎﾝｹｲｻﾞｲｼﾝﾌﾞﾝｼﾔ ｻﾂﾎﾟﾛｼｼﾔ\",\"株式会社　日本経済新聞社　札幌支社\","
      "\"北海道\",\"札幌市中央区\",\"北一条西\",\"６丁目１－２アーバンネット札幌ビル２Ｆ\","
      "\"0608621\",\"060  \",\"札幌\",0,0,0\r\n";
  RunResult run = Convert(Line(list_line + list_line + office_line + list_line));
  EXPECT_EQ(run.outcome.result, ConversionResult::kInputRefused);
  EXPECT_EQ(run.outcome.line, 3);
  EXPECT_EQ(run.events.back(),
            "message:事業所の個別郵便番号データ(JIGYOSYO.CSV)です\n"
            "住所の郵便番号データ(KEN_ALL.CSV)を指定してください");
}

TEST(ConvertFile, DirectoryAsInputIsAReadError) {
  testing::TempDir dir;
  auto source = OpenFileSource(dir.path().string());
  ASSERT_TRUE(source);  // a directory opens, and its first read fails
  std::string out;
  TextReader reader(std::move(source));
  TextWriter writer(std::make_unique<MemorySink>(&out));
  RecordingConversionWindow window;
  EXPECT_EQ(ConvertFile(reader, writer, window).result, ConversionResult::kReadError);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace novark::converter
