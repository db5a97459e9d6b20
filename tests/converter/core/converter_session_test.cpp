// The converter's handlers without a window: what start-up, Enter and Execute
// do to the files and to the window.
#include "converter/core/converter_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class FakeWindow final : public ConverterWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view text) override { messages.push_back(sjis::ToUtf8(text)); }
  void SetStatusText(std::string_view text) override { status = sjis::ToUtf8(text); }
  void SetExecuteEnabled(bool enabled) override { execute_enabled = enabled; }
  std::string InputNameText() override { return edit_text; }

  std::vector<std::string> messages;
  std::string status;
  bool execute_enabled = true;
  std::string edit_text = "KEN_ALL.CSV";
};

class ConverterSession : public ::testing::Test {
 protected:
  TempDir dir;
  FakeWindow window;
  Converter converter{dir.file("NOVARK2.CSV")};
};

const std::string kEndMark = "\x1A\x1A\x1A\x1A";

std::string Fixture(const std::string& name) {
  return std::string(NOVARK_TEST_DATA) + "/" + name;
}

// What a fresh session writes for `input`, and what it shows.
struct Session {
  std::vector<std::string> messages;
  std::string output;
};

Session StartEnterExecute(const std::string& input) {
  TempDir dir;
  FakeWindow window;
  Converter converter{dir.file("NOVARK2.CSV")};
  converter.FormCreate(window);
  window.edit_text = input;
  converter.Edit1KeyDown(window, kEnterKey);
  converter.Button1Click(window);
  return {window.messages, ReadFile(dir.file("NOVARK2.CSV"))};
}

TEST_F(ConverterSession, StartEmptiesTheOutputAndDisablesExecute) {
  WriteFile(dir.file("NOVARK2.CSV"), "an earlier conversion\r\n");
  converter.FormCreate(window);
  EXPECT_FALSE(window.execute_enabled);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(std::filesystem::exists(dir.file("NOVARK2.CSV")));
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), "");
}

TEST_F(ConverterSession, OutputThatCannotBeCreatedLeavesExecuteUnusable) {
  std::filesystem::create_directory(dir.file("NOVARK2.CSV"));  // not even root writes here
  WriteFile(dir.file("in.csv"), "a\n");
  converter.FormCreate(window);
  EXPECT_EQ(window.messages, std::vector<std::string>{"指定フアイルがオ－プンできません\n"});

  window.edit_text = dir.file("in.csv");
  converter.Edit1KeyDown(window, kEnterKey);
  EXPECT_FALSE(window.execute_enabled);
  converter.Button1Click(window);  // must not run without an output
  EXPECT_EQ(window.messages.size(), 1u);
}

TEST_F(ConverterSession, EnterOpensTheNamedInputAndExecuteConverts) {
  WriteFile(dir.file("KEN.CSV"), sjis::FromUtf8("a,b,c,\"ｱ\",\"\",\"\"\r\n"));  // Shift-JIS
  converter.FormCreate(window);
  window.edit_text = dir.file("KEN.CSV");
  converter.Edit1KeyDown(window, 'A');  // other keys open nothing
  EXPECT_FALSE(window.execute_enabled);
  converter.Edit1KeyDown(window, kEnterKey);
  EXPECT_TRUE(window.execute_enabled);
  EXPECT_EQ(converter.InputFileName, dir.file("KEN.CSV"));

  converter.Button1Click(window);
  EXPECT_EQ(window.messages, std::vector<std::string>{"変換修正完了"});
  EXPECT_EQ(window.status, "総レコード数= 1");
  EXPECT_FALSE(window.execute_enabled);  // both streams are closed after a run
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")).substr(0, 6), "a,b,c,");
}

TEST_F(ConverterSession, EnterWithAMissingOrEmptyNameShowsNotFoundAndDropsTheInput) {
  WriteFile(dir.file("KEN.CSV"), "a\n");
  converter.FormCreate(window);
  window.edit_text = dir.file("KEN.CSV");
  converter.Edit1KeyDown(window, kEnterKey);
  ASSERT_TRUE(window.execute_enabled);

  for (std::string name : {std::string(""), dir.file("missing.csv")}) {
    window.messages.clear();
    window.edit_text = name;
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.messages, std::vector<std::string>{"指定ファイルが見つかりません"}) << name;
    EXPECT_FALSE(window.execute_enabled) << name;
    EXPECT_FALSE(converter.InputFile.is_open()) << name;
  }
}

TEST_F(ConverterSession, EnterRefusesWhatIsNotTheListBeforeAnythingIsWritten) {
  std::filesystem::create_directory(dir.file("folder"));
  std::string utf16;
  for (char c : std::string("01101,\"060  \",\"0600000\"\r\n")) utf16 += {c, '\0'};
  WriteFile(dir.file("utf16.csv"), utf16);
  WriteFile(dir.file("names.csv"), "名前,住所\n山田,東京都\n");
  std::string zip = ReadFile(Fixture("ken_all_head_stored.zip"));
  WriteFile(dir.file("cut.zip"), zip.substr(0, zip.size() / 2));

  const std::string business =
      "事業所の個別郵便番号データ(JIGYOSYO.CSV)です\n"
      "住所の郵便番号データ(KEN_ALL.CSV)を指定してください";
  const std::string binary = "テキストのCSVファイルではありません\nKEN_ALL.CSVを指定してください";
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {dir.file("folder"),
       "指定された名前はフォルダです\nKEN_ALL.CSVのファイル名を指定してください"},
      {Fixture("jigyosyo_head.csv"), business},
      {Fixture("jigyosyo_head.zip"), business},
      {"/proc/self/exe", binary},                          // this test program
      {"/proc/self/mem", "指定ファイルを読み込めません"},  // opens; its first read fails
      {dir.file("utf16.csv"), binary},
      {dir.file("names.csv"),
       "UTF-8のテキストですが、郵便番号データの形ではありません\n"
       "KEN_ALL.CSVかutf_ken_all.csvを指定してください"},
      {Fixture("no_csv.zip"),
       "ZIPファイルの中にCSVファイルがありません\nken_all.zipかKEN_ALL.CSVを指定してください"},
      {dir.file("cut.zip"),
       "ZIPファイルが壊れているか、対応していない形式です\n展開したKEN_ALL.CSVを指定してください"},
  };
  converter.FormCreate(window);
  for (const Case& c : cases) {
    // A good input is open first: the refused one replaces it, and leaves none.
    window.edit_text = Fixture("ken_all_head.csv");
    converter.Edit1KeyDown(window, kEnterKey);
    ASSERT_TRUE(window.execute_enabled);

    window.messages.clear();
    window.edit_text = c.input;
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.messages, std::vector<std::string>{c.message}) << c.input;
    EXPECT_FALSE(window.execute_enabled) << c.input;
    EXPECT_FALSE(converter.InputFile.is_open()) << c.input;
    converter.Button1Click(window);  // runs nothing
    EXPECT_EQ(window.messages.size(), 1u) << c.input;
    EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), "") << c.input;
  }
  EXPECT_EQ(ReadFile(dir.file("cut.zip")), zip.substr(0, zip.size() / 2));  // inputs untouched
}

TEST_F(ConverterSession, EnterOnAFileTheUserMayNotReadSaysSo) {
  WriteFile(dir.file("KEN_ALL.CSV"), "a\n");
  ASSERT_EQ(::chmod(dir.file("KEN_ALL.CSV").c_str(), 0), 0);
  // Permissions do not stop root: as root, the open is made as nobody.
  converter.FormCreate(window);
  const bool root = ::geteuid() == 0;
  if (root && ::seteuid(65534) != 0) GTEST_SKIP() << "running as root and cannot become nobody";
  window.edit_text = dir.file("KEN_ALL.CSV");
  converter.Edit1KeyDown(window, kEnterKey);
  if (root) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  EXPECT_EQ(window.messages, std::vector<std::string>{"指定ファイルを読む権限がありません"});
  EXPECT_FALSE(window.execute_enabled);
}

TEST_F(ConverterSession, EnterNamesTheEditionOnceAndExecuteConvertsItAsTheShiftJisList) {
  const Session ken_all = StartEnterExecute(Fixture("ken_all_head.csv"));
  const Session sample = StartEnterExecute(Fixture("ken_all_sample.csv"));
  // The plain Shift-JIS list opens without a word; so does an empty file,
  // which is the empty list: the end mark alone.
  ASSERT_EQ(ken_all.messages, std::vector<std::string>{"変換修正完了"});
  ASSERT_EQ(sample.messages, std::vector<std::string>{"変換修正完了"});
  WriteFile(dir.file("empty.csv"), "");
  const Session empty = StartEnterExecute(dir.file("empty.csv"));
  EXPECT_EQ(empty.messages, std::vector<std::string>{"変換修正完了"});
  EXPECT_EQ(empty.output, kEndMark);

  struct Case {
    std::string input;
    std::string notice;
    const Session& same_as;
  };
  const Case cases[] = {
      {"ken_all_head_stored.zip", "ZIPファイル(ken_all.zip)の中のKEN_ALL.CSVを読み込みます",
       ken_all},
      {"ken_all_head_among_others.zip", "ZIPファイル(ken_all.zip)の中のKEN_ALL.CSVを読み込みます",
       ken_all},
      {"utf_ken_all_sample.csv", "UTF-8版(utf_ken_all.csv)を読み込みます", sample},
      {"utf_ken_all_sample.zip",
       "ZIPファイル(utf_ken_all.zip)の中のUTF-8版(utf_ken_all.csv)を読み込みます", sample},
  };
  for (const Case& c : cases) {
    Session run = StartEnterExecute(Fixture(c.input));
    EXPECT_EQ(run.messages, (std::vector<std::string>{c.notice, "変換修正完了"})) << c.input;
    EXPECT_TRUE(run.output == c.same_as.output) << c.input;
  }
}

TEST_F(ConverterSession, RunFailuresAfterAnAcceptedEnterNeverSayDone) {
  // A stray NUL is no binary file: the run names its line.
  WriteFile(dir.file("nul.csv"), std::string("a,b\nc\0d\n", 8));
  // The UTF-8 edition keeps its line numbers: line 2 is too long.
  std::string list_line = ReadFile(Fixture("utf_ken_all_sample.csv"));
  list_line = list_line.substr(0, list_line.find('\n') + 1);
  WriteFile(dir.file("long.csv"), list_line + "1," + std::string(1100, 'x') + "\n");
  // The real ken_all.zip with a CRC-32 its data does not have: the damage
  // shows only at the very end, and still no finished file is left.
  std::string zip = ReadFile(NOVARK_BUNDLED_DATA "/ken_all.zip");
  zip[zip.find("PK\x01\x02") + 16] ^= 1;
  WriteFile(dir.file("damaged.zip"), zip);

  struct Case {
    std::string input;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {dir.file("nul.csv"), {"入力の2行目にNULバイトがあります\n変換を中止しました"}},
      {dir.file("long.csv"),
       {"UTF-8版(utf_ken_all.csv)を読み込みます",
        "入力の2行目が長すぎます(1022バイトまで)\n変換を中止しました"}},
      {dir.file("damaged.zip"), {"ZIPファイル(ken_all.zip)の中のKEN_ALL.CSVを読み込みます"}},
  };
  for (const Case& c : cases) {
    Session run = StartEnterExecute(c.input);
    ASSERT_GE(run.messages.size(), c.messages.size()) << c.input;
    if (c.input == dir.file("damaged.zip")) {
      ASSERT_EQ(run.messages.size(), 2u);
      EXPECT_TRUE(run.messages[1].starts_with("入力の読み込みエラー=")) << run.messages[1];
      EXPECT_TRUE(run.messages[1].ends_with("行目\n変換を中止しました")) << run.messages[1];
      EXPECT_GT(run.output.size(), 10'000'000u);  // the lines before the damage are kept
    } else {
      EXPECT_EQ(run.messages, c.messages) << c.input;
      EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.input;
    }
    EXPECT_EQ(run.output.find(kEndMark), std::string::npos) << c.input;
  }
}

}  // namespace
}  // namespace novark::converter
