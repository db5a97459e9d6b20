// novark-cli diff as a user runs it: the report of two lists or record files
// in any mix, as text and as JSON, and the files it cannot read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "format/record_format.h"
#include "tests/cli/cli_run.h"
#include "tests/support/file_times.h"
#include "tests/support/record_files.h"

namespace novark::cli {
namespace {

using testing::SetModified;
using testing::Sj;

const std::string kData = NOVARK_TEST_DATA "/../../data";

// The constructed list after a month: 旭ケ丘 reads otherwise, 奥沢 moved to
// another code, 函館市's special text gone, a town added.
std::string EditedList() {
  std::vector<std::string> lines = testing::TwoPrefectureLines();
  lines[1] =
      R"(01101,"064  ","0640941","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｱｻﾋｶﾞｵｶｲ","北海道","札幌市中央区","旭ケ丘",0,0,1,0,0,0)";
  lines[3] =
      R"(13112,"158  ","1580099","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢",0,0,1,0,0,0)";
  lines.erase(lines.begin() + 2);
  lines.push_back(
      R"(13101,"100  ","1000099","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｼﾝﾏﾁ","東京都","千代田区","新町（１～３丁目）",0,0,0,0,0,0)");
  std::string bytes;
  for (const std::string& line : lines) bytes += Sj(line) + "\r\n";
  return testing::WriteBytes(bytes);
}

TEST(CliDiff, ReportsWhatChangedBetweenARecordFileAndAList) {
  // A record file the converter kept no date for, and a list of 2026-06-05.
  const std::string old_file = testing::ConvertLinesIntoNewFolder(testing::TwoPrefectureLines()) +
                               "/" + format::kOutputFileName;
  const std::string new_file = EditedList();
  SetModified(new_file, 2026, 6, 5);
  CliRun run = RunCli({"diff", old_file, new_file});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "追加 2, 削除 2, 変更 1\n"
            "前回: " +
                old_file +
                "\n"
                "今回: " +
                new_file +
                " (データ: 2026年6月5日)\n"
                "\n"
                "北海道: 追加 0, 削除 1, 変更 1\n"
                "東京都: 追加 2, 削除 1, 変更 0\n"
                "\n"
                "削除 〒040-0000 北海道函館市以下に掲載がない場合\n"
                "変更 〒064-0941 北海道札幌市中央区旭ケ丘: 読み ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ ｱｻﾋｶﾞｵｶ → "
                "ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ ｱｻﾋｶﾞｵｶｲ\n"
                "追加 〒158-0099 東京都世田谷区奥沢\n"
                "追加 〒100-0099 東京都千代田区新町（１～３丁目）\n"
                "削除 〒158-0083 東京都世田谷区奥沢\n");

  run = RunCli({"diff", "--json", old_file, new_file});
  EXPECT_EQ(run.status, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["old"], nlohmann::json({{"file", old_file}, {"date", nullptr}}));
  EXPECT_EQ(report["new"], nlohmann::json({{"file", new_file}, {"date", "2026-06-05"}}));
  EXPECT_EQ(report["added"], 2);
  EXPECT_EQ(report["removed"], 2);
  EXPECT_EQ(report["changed"], 1);
  ASSERT_EQ(report["prefectures"].size(), 2u);
  EXPECT_EQ(report["prefectures"][1],
            nlohmann::json::parse(R"({"prefecture":"東京都","added":2,"removed":1,"changed":0})"));
  ASSERT_EQ(report["areas"].size(), 5u);
  EXPECT_EQ(report["areas"][1], nlohmann::json::parse(R"({
      "change":"changed","postal_code":"0640941","prefecture":"北海道","city":"札幌市中央区",
      "town":"旭ケ丘",
      "old":{"note":"","reading":"ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ ｱｻﾋｶﾞｵｶ"},
      "new":{"note":"","reading":"ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ ｱｻﾋｶﾞｵｶｲ"}})"));
  EXPECT_EQ(report["areas"][3], nlohmann::json::parse(R"({
      "change":"added","postal_code":"1000099","prefecture":"東京都","city":"千代田区",
      "town":"新町","new":{"note":"（１～３丁目）","reading":"ﾄｳｷｮｳﾄ ﾁﾖﾀﾞｸ ｼﾝﾏﾁ"}})"));
  EXPECT_FALSE(report["areas"][4].contains("new"));
}

// The bundled list in both editions, zipped and converted: the same areas.
// Each side is named with its list's date: the CSV's inside a ZIP archive, a
// plain file's own, none for a record file without its date file.
TEST(CliDiff, EveryFormOfTheSameListGivesNoChange) {
  const std::string record_file =
      testing::ConvertFileIntoNewFolder(NOVARK_REAL_LIST) + "/" + format::kOutputFileName;
  const std::string ken_all_zip = kData + "/ken_all.zip";
  const std::string utf_zip = kData + "/utf_ken_all.zip";
  const std::string plain = testing::WriteBytes(testing::ReadBytes(NOVARK_REAL_LIST));
  SetModified(plain, 2026, 6, 5);
  const struct {
    std::string old_file, old_named, new_file, new_named;
  } pairs[] = {
      {ken_all_zip, ken_all_zip + " (データ: 2026年5月26日)", utf_zip,
       utf_zip + " (データ: 2026年5月22日)"},
      {utf_zip, utf_zip + " (データ: 2026年5月22日)", record_file, record_file},
      {record_file, record_file, plain, plain + " (データ: 2026年6月5日)"},
  };
  for (const auto& p : pairs) {
    CliRun run = RunCli({"diff", p.old_file, p.new_file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "追加 0, 削除 0, 変更 0\n前回: " + p.old_named + "\n今回: " + p.new_named + "\n");
  }
}

TEST(CliDiff, AFileThatIsNoListIsNamedWithTheReasonAndStatus1) {
  const std::string list = NOVARK_REAL_LIST;
  const std::string folder = testing::TestDirectory();
  const std::string binary = testing::WriteBytes(std::string(4096, '\0'));
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"diff", folder + "/none.csv", list},
       "novark-cli: " + folder +
           "/none.csv: 指定ファイルが見つかりません (No such file or directory)\n"},
      {{"diff", list, folder},
       "novark-cli: " + folder + ": 指定された名前はフォルダです (Is a directory)\n"},
      {{"diff", list, binary}, "novark-cli: " + binary + ": テキストのCSVファイルではありません\n"},
  };
  for (const auto& c : cases) {
    CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  CliRun run = RunCli({"diff", list});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("novark-cli diff: 比べる二つのファイルを指定してください\n"))
      << run.err;
}

}  // namespace
}  // namespace novark::cli
