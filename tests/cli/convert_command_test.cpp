// novark-cli convert from a terminal: what it refuses before touching the
// output, what it names before a run, and how a failed run ends.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace novark::cli {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string Fixture(const std::string& name) {
  return std::string(NOVARK_TEST_DATA) + "/" + name;
}

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `novark-cli convert INPUT OUTPUT` and collects what it printed.
Result Convert(const std::string& input, const std::string& output) {
  TempDir dir;
  std::string command = std::string("'") + NOVARK_CLI + "' convert '" + input + "' '" + output +
                        "' >'" + dir.file("out") + "' 2>'" + dir.file("err") + "'";
  int raw = std::system(command.c_str());
  Result result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(dir.file("out"));
  result.err = ReadFile(dir.file("err"));
  return result;
}

TEST(CliConvert, RefusedInputIsToldOnStderrAndLeavesTheRecordFileAlone) {
  TempDir dir;
  const std::string output = dir.file("NOVARK2.CSV");
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {Fixture("jigyosyo_head.zip"),
       "事業所の個別郵便番号データ(JIGYOSYO.CSV)です\n"
       "住所の郵便番号データ(KEN_ALL.CSV)を指定してください\n"},
      {Fixture("no_csv.zip"),
       "ZIPファイルの中にCSVファイルがありません\nken_all.zipかKEN_ALL.CSVを指定してください\n"},
      {NOVARK_CLI, "テキストのCSVファイルではありません\nKEN_ALL.CSVを指定してください\n"},
      {dir.file("missing.csv"), "指定ファイルが見つかりません (No such file or directory)\n"},
  };
  for (const Case& c : cases) {
    WriteFile(output, "an earlier record file");
    Result run = Convert(c.input, output);
    EXPECT_EQ(run.status, 1) << c.input;
    EXPECT_EQ(run.err, "novark-cli: " + c.input + ": " + c.message);
    EXPECT_EQ(run.out, "") << c.input;
    EXPECT_EQ(ReadFile(output), "an earlier record file") << c.input;
  }
}

TEST(CliConvert, EditionIsNamedOnStdoutBeforeTheRunAndThePlainListIsNot) {
  TempDir dir;
  Result plain = Convert(Fixture("ken_all_head.csv"), dir.file("plain.csv"));
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, "変換修正完了\n総レコード数= 12\n");

  Result zip = Convert(Fixture("ken_all_head_stored.zip"), dir.file("zip.csv"));
  EXPECT_EQ(zip.status, 0);
  EXPECT_EQ(zip.err, "");
  EXPECT_EQ(
      zip.out,
      "ZIPファイル(ken_all.zip)の中のKEN_ALL.CSVを読み込みます\n変換修正完了\n総レコード数= 12\n");
  EXPECT_EQ(ReadFile(dir.file("zip.csv")), ReadFile(dir.file("plain.csv")));

  Result utf8 = Convert(Fixture("utf_ken_all_sample.csv"), dir.file("utf8.csv"));
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(utf8.out, "UTF-8版(utf_ken_all.csv)を読み込みます\n変換修正完了\n総レコード数= 17\n");
}

TEST(CliConvert, OutputThatCannotBeWrittenEndsWithStatusOne) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("NOVARK2.CSV"));
  struct Case {
    std::string output;
    std::string message;
  };
  const Case cases[] = {
      {"/dev/full", "書き込みエラ－=1番目"},
      {dir.file("NOVARK2.CSV"), "指定フアイルがオ－プンできません (Is a directory)"},
  };
  for (const Case& c : cases) {
    Result run = Convert(Fixture("ken_all_head.csv"), c.output);
    EXPECT_EQ(run.status, 1) << c.output;
    EXPECT_EQ(run.err, "novark-cli: " + c.output + ": " + c.message + "\n");
    EXPECT_EQ(run.out, "") << c.output;
  }
}

}  // namespace
}  // namespace novark::cli
