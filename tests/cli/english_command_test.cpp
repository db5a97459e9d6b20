// novark-cli english as a user runs it, on the bundled real list: one
// address from the arguments, a batch from standard input, the JSON objects,
// warnings and errors, and the exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/record_files.h"

namespace novark::cli {
namespace {

CliRun English(std::vector<std::string> args, const std::optional<std::string>& input = {}) {
  args.insert(args.begin(), {"english", "--data", testing::RealRecordFile()});
  return RunCli(args, "", testing::TestDirectory() + "/no-data-home", input);
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> objects;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  return objects;
}

TEST(CliEnglish, AnAddressToItsEnglishLine) {
  const struct {
    const char* address;
    const char* out;
    const char* err;
  } cases[] = {
      {"港区芝公園四丁目2番8号", "4-2-8 Shibakoen, Minato-ku, Tokyo 105-0011, Japan\n", ""},
      {"札幌市中央区北1条西25丁目",
       "Kita 1-jo Nishi 25-chome, Chuo-ku, Sapporo-shi, Hokkaido 064-0821, Japan\n",
       "novark-cli: 「北1条西」を一覧の表記「北一条西」として読みました\n"},
      {"〒100-0001 東京都世田谷区奥沢2-3-1", "2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan\n",
       "novark-cli: 郵便番号 〒100-0001 は住所に合いません。住所の郵便番号 〒158-0083 "
       "を使いました\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const CliRun run = English({c.address});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(CliEnglish, JsonHoldsTheLineTheFieldsTheAreaAndTheWarnings) {
  const CliRun run = English({"--json", "〒100-0001 東京都世田谷区奥沢2-3-1 メゾン奥沢201号室"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            R"({"input":"〒100-0001 東京都世田谷区奥沢2-3-1 メゾン奥沢201号室",)"
            R"("postal_code":"158-0083",)"
            R"("line":"Mezon Okusawa 201, 2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan",)"
            R"("address_line1":"2-3-1 Okusawa","address_line2":"Mezon Okusawa 201",)"
            R"("city":"Setagaya-ku","prefecture":"Tokyo","country":"Japan",)"
            R"("area":"東京都世田谷区奥沢","warnings":["郵便番号 〒100-0001 は住所に合いません。)"
            R"(住所の郵便番号 〒158-0083 を使いました"]})"
            "\n");
}

TEST(CliEnglish, ABatchAnswersEachLineAndGoesOnAfterAnError) {
  // A byte-order mark, a CR LF line end, a blank line, an address of two
  // codes, a town that is not there, and a control byte.
  const std::string input =
      "\xEF\xBB\xBF港区芝公園四丁目2番8号\r\n"
      "\n"
      "北海道札幌市中央区北一条西\n"
      "東京都港区芝公圓4-2-8\x1b\n"
      "霞が関霞が関ビル12階";
  const CliRun text = English({}, input);
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out,
            "4-2-8 Shibakoen, Minato-ku, Tokyo 105-0011, Japan\n"
            "Kasumigaseki Building 12F, Kasumigaseki, Chiyoda-ku, Tokyo 100-6012, Japan\n");
  EXPECT_EQ(text.err,
            "novark-cli: 入力3行目: 郵便番号が一つに決まりません。丁目・番地や通り名などを"
            "書き足してください: 〒060-0001 北海道札幌市中央区北一条西（１～１９丁目）、"
            "〒064-0821 北海道札幌市中央区北一条西（２０～２８丁目） (北海道札幌市中央区北一条西)\n"
            "novark-cli: 入力4行目: 町域「芝公圓」が見つかりません: 東京都港区 "
            "(東京都港区芝公圓4-2-8\\x1b)\n");

  const CliRun json = English({"--json"}, input);
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, "");
  const std::vector<nlohmann::json> objects = JsonLines(json.out);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]["input"], "港区芝公園四丁目2番8号");
  EXPECT_EQ(objects[0]["postal_code"], "105-0011");
  EXPECT_EQ(objects[1]["input"], "北海道札幌市中央区北一条西");
  ASSERT_EQ(objects[1]["candidates"].size(), 2u);
  EXPECT_EQ(objects[1]["candidates"][1]["postal_code"], "064-0821");
  EXPECT_EQ(objects[1]["candidates"][1]["area"], "北海道札幌市中央区北一条西（２０～２８丁目）");
  EXPECT_EQ(objects[2]["input"], "東京都港区芝公圓4-2-8\x1b");
  EXPECT_EQ(objects[2]["error"], "町域「芝公圓」が見つかりません: 東京都港区");
  EXPECT_TRUE(objects[2]["candidates"].empty());
  EXPECT_EQ(objects[3]["postal_code"], "100-6012");
  EXPECT_EQ(json.out.find('\x1b'), std::string::npos);  // escaped in the JSON text

  // TSV: the same answers under a header, a line each, the error's
  // candidates in one cell.
  const CliRun tsv = English({"--tsv"}, input);
  EXPECT_EQ(tsv.status, 1);
  EXPECT_EQ(tsv.err, "");
  std::vector<std::string> rows;
  std::istringstream lines(tsv.out);
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 5u) << tsv.out;
  EXPECT_EQ(rows[0],
            "input\tpostal_code\tline\taddress_line1\taddress_line2\tcity\tprefecture\tcountry\t"
            "area\twarnings\terror\tcandidates\tkind\tname");
  EXPECT_EQ(rows[1],
            "港区芝公園四丁目2番8号\t105-0011\t4-2-8 Shibakoen, Minato-ku, Tokyo 105-0011, Japan\t"
            "4-2-8 Shibakoen\t\tMinato-ku\tTokyo\tJapan\t東京都港区芝公園\t\t\t\t\t");
  EXPECT_TRUE(
      rows[2].ends_with("書き足してください: 〒060-0001 北海道札幌市中央区北一条西（１～１９丁目）"
                        "、〒064-0821 北海道札幌市中央区北一条西（２０～２８丁目）"
                        "\t060-0001 北海道札幌市中央区北一条西（１～１９丁目） / "
                        "064-0821 北海道札幌市中央区北一条西（２０～２８丁目）\t\t"))
      << rows[2];
  EXPECT_TRUE(rows[3].starts_with("東京都港区芝公圓4-2-8\\x1B\t")) << rows[3];

  // Every line read: status 0.
  EXPECT_EQ(English({}, "港区芝公園四丁目2番8号\n東京都利島村248\n").status, 0);
}

TEST(CliEnglish, UsageErrorsAndAMissingRecordFile) {
  EXPECT_EQ(English({"港区", "芝公園"}).status, 2);
  const CliRun empty = English({""});
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("住所を指定してください"), std::string::npos);
  const CliRun missing = RunCli({"english", "--data", "/nonexistent/NOVARK2.CSV", "港区芝公園"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  // A line longer than any address is refused, and the batch goes on.
  const CliRun long_line = English({}, std::string(100000, 'a') + "\n港区芝公園4-2-8\n");
  EXPECT_EQ(long_line.status, 1);
  EXPECT_EQ(long_line.out, "4-2-8 Shibakoen, Minato-ku, Tokyo 105-0011, Japan\n");
  EXPECT_NE(long_line.err.find("入力1行目: 住所として長すぎます"), std::string::npos);
}

}  // namespace
}  // namespace novark::cli
