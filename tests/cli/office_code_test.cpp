// The business offices' own postal codes found as users find them: `novark-cli
// code` and `english` on the real record file with the bundled business list
// converted beside it, and the reader of NOVARKJ.CSV over every code of the
// list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "address/business_offices.h"
#include "common/sjis.h"
#include "converter/core/input_file.h"
#include "converter/core/office_line.h"
#include "converter/core/text_stream.h"
#include "format/office_format.h"
#include "tests/cli/cli_run.h"
#include "tests/support/record_files.h"

namespace novark::cli {
namespace {

// The real record file with the bundled business list converted beside it,
// once per process; the record file's path.
const std::string& RecordFileWithOffices() {
  static const std::string path = [] {
    const std::string record_file = testing::RealRecordFile();
    const CliRun run = RunCli({"convert", NOVARK_BUNDLED_DATA "/jigyosyo.zip", record_file});
    EXPECT_EQ(run.status, 0) << run.err;
    return record_file;
  }();
  return path;
}

CliRun Cli(const std::string& command, std::vector<std::string> args) {
  args.insert(args.begin(), {command, "--data", RecordFileWithOffices()});
  return RunCli(args);
}

// Every line of the bundled list as the converter reads it: code -> names,
// in list order.
std::map<std::string, std::vector<std::string>> ListedOffices() {
  converter::OpenedInput opened = converter::OpenInput(NOVARK_BUNDLED_DATA "/jigyosyo.zip");
  EXPECT_EQ(opened.kind, converter::InputKind::kBusinessOfficeZip);
  converter::TextReader reader(std::move(opened.source));
  std::map<std::string, std::vector<std::string>> offices;
  char line[2048];
  while (std::size_t length = reader.ReadLine(line, sizeof line)) {
    converter::OfficeFields fields;
    EXPECT_TRUE(converter::ReadOfficeFields(std::string_view(line, length), &fields));
    offices[std::string(fields.postal_code)].push_back(std::string(fields.name));
  }
  return offices;
}

TEST(OfficeCode, EveryCodeOfTheBundledListIsFoundWithItsOfficesInListOrder) {
  const std::map<std::string, std::vector<std::string>> listed = ListedOffices();
  EXPECT_EQ(listed.size(), 22192u);
  address::BusinessOffices offices;
  ASSERT_TRUE(offices.Load(address::OfficeFileFor(RecordFileWithOffices())));
  EXPECT_EQ(offices.size(), 22416u);
  std::size_t found = 0;
  for (const auto& [code, names] : listed) {
    std::vector<std::string> read;
    for (const address::BusinessOffice& office : offices.Find(code)) {
      read.push_back(office.name);
      found += office.found;
    }
    ASSERT_EQ(read, names) << code;
  }
  // Nearly every office lies in a town of the record file.
  EXPECT_GT(found, 22000u);
  EXPECT_TRUE(offices.Find("1000001").empty());  // an area's code is no office's
  // The same codes by `novark-cli code`: every 400th, each office named.
  std::size_t i = 0;
  for (const auto& [code, names] : listed) {
    if (i++ % 400 != 0) continue;
    const CliRun run = Cli("code", {code});
    ASSERT_EQ(run.status, 0) << code << run.err;
    for (const std::string& name : names) {
      EXPECT_NE(run.out.find("事業所名: " + sjis::ToUtf8(name) + "\n"), std::string::npos) << code;
    }
  }
}

// Every code of the bundled business list through the batch form, one
// process: each answered by its offices, in list order, with their names.
TEST(OfficeCode, TheBatchFormAnswersEveryOfficeCodeWithItsOffices) {
  const std::map<std::string, std::vector<std::string>> listed = ListedOffices();
  std::string input = "1540001\n";  // an area's code among them
  for (const auto& [code, names] : listed) input += code + "\n";
  const CliRun run = RunCli({"code", "--json", "--data", RecordFileWithOffices()}, "",
                            testing::TestDirectory() + "/none", input);
  ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
  EXPECT_EQ(run.err, "");
  std::map<std::string, std::vector<std::string>> answered;
  std::istringstream lines(run.out);
  std::size_t areas = 0;
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json object = nlohmann::json::parse(line);
    if (object["kind"] == "area") {
      ++areas;
      continue;
    }
    ASSERT_TRUE(object["kind"] == "office" || object["kind"] == "po_box") << line;
    answered[object["input"]].push_back(sjis::FromUtf8(object["name"].get<std::string>()));
  }
  EXPECT_EQ(areas, 1u);
  EXPECT_EQ(answered, listed);
}

TEST(OfficeCode, CodePrintsEachOfficeAsABlockOfItsOwn) {
  const CliRun run = Cli("code", {"060-8621"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "〒060-8621 北海道 札幌市中央区\n"
            "事業所名: 株式会社　日本経済新聞社　札幌支社\n"
            "読み: (ｶﾌﾞ) ﾆﾎﾝｹｲｻﾞｲｼﾝﾌﾞﾝｼﾔ ｻﾂﾎﾟﾛｼｼﾔ\n"
            "住所: 北海道札幌市中央区北一条西６丁目１－２アーバンネット札幌ビル２Ｆ\n"
            "種別: 大口事業所\n"
            "取扱局: 札幌中央\n"
            "ローマ字住所: 6-1-2 Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8621\n");
}

// The kinds in JSON: an area, a large office, a PO box, a code shared by ten
// offices, an office whose town the record file lacks.
TEST(OfficeCode, JsonObjectsSayTheirKind) {
  struct Case {
    std::string code;
    std::size_t objects;
    std::string kind;
    std::string name;  // of the first object
    std::string romanized_address;
  };
  const Case cases[] = {
      {"0600042", 1, "area", "", "Odorinishi, Chuo-ku, Sapporo-shi, Hokkaido 060-0042"},
      {"0608621", 1, "office", "株式会社　日本経済新聞社　札幌支社",
       "6-1-2 Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8621"},
      {"0608703", 1, "po_box", "ＮＨＫ札幌拠点放送局",
       "9-1-5 Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8703"},
      {"1008370", 10, "office", "古河運輸　株式会社　東京営業所",
       "2-6-4 Otemachi, Chiyoda-ku, Tokyo 100-8370"},
      {"0790397", 1, "office", "釜屋電機　株式会社　北海道奈井江工場", ""},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli("code", {"--json", c.code});
    ASSERT_EQ(run.status, 0) << c.code << run.err;
    std::vector<nlohmann::ordered_json> objects;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      objects.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(objects.size(), c.objects) << c.code;
    const nlohmann::ordered_json& first = objects.front();
    EXPECT_EQ(first.begin().key(), "kind") << c.code;
    EXPECT_EQ(first["kind"], c.kind) << c.code;
    EXPECT_EQ(first["romanized_address"], c.romanized_address) << c.code;
    if (c.kind == "area") continue;
    EXPECT_EQ(first["name"], c.name) << c.code;
    EXPECT_EQ(first["found"], !c.romanized_address.empty()) << c.code;
    for (const char* key : {"name_kana", "street", "romanized_town"}) {
      EXPECT_TRUE(first[key].is_string()) << c.code << key;
    }
  }
  // Without a romanized address the text says why instead.
  const CliRun unfound = Cli("code", {"0790397"});
  EXPECT_NE(unfound.out.find("ローマ字住所: なし (町域がレコードファイルにありません)\n"),
            std::string::npos);
  EXPECT_NE(unfound.out.find("住所: 北海道空知郡奈井江町字奈井江９５５－１\n"), std::string::npos);
}

TEST(OfficeCode, EnglishAnswersAnOfficeCodeAloneWithItsAddress) {
  struct Case {
    std::string input;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"〒060-8621", 0, "6-1-2 Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8621, Japan\n",
       ""},
      {"1008370", 0, "2-6-4 Otemachi, Chiyoda-ku, Tokyo 100-8370, Japan\n",
       "novark-cli: この郵便番号の事業所は10件あります: 最初の 古河運輸　株式会社　東京営業所 "
       "の住所です\n"},
      {"0790397", 1, "",
       "novark-cli: 事業所 釜屋電機　株式会社　北海道奈井江工場 "
       "の町域がレコードファイルにないため、英語の住所は作れません\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli("english", {c.input});
    EXPECT_EQ(run.status, c.status) << c.input;
    EXPECT_EQ(run.out, c.out) << c.input;
    EXPECT_EQ(run.err, c.err) << c.input;
  }
  const CliRun json = Cli("english", {"--json", "0608703"});
  const nlohmann::json object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object["kind"], "po_box");
  EXPECT_EQ(object["postal_code"], "060-8703");
}

// The business file is the one in the folder of the record file in use, in
// any letter case; another folder's never answers.
TEST(OfficeCode, TheBusinessFileIsTheOneBesideTheRecordFileInUse) {
  const std::string with =
      testing::ConvertFileIntoNewFolder(NOVARK_TEST_DATA "/ken_all_sapporo.csv");
  const std::string without =
      testing::ConvertFileIntoNewFolder(NOVARK_TEST_DATA "/ken_all_sapporo.csv");
  ASSERT_EQ(
      RunCli({"convert", NOVARK_TEST_DATA "/jigyosyo_head.csv", with + "/NOVARK2.CSV"}).status, 0);
  ASSERT_EQ(std::rename((with + "/NOVARKJ.CSV").c_str(), (with + "/novarkj.csv").c_str()), 0);
  const CliRun found = RunCli({"code", "0608621"}, with);
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_NE(found.out.find("事業所名: 株式会社　日本経済新聞社　札幌支社\n"), std::string::npos);
  const CliRun not_found = RunCli({"code", "0608621"}, without);
  EXPECT_EQ(not_found.status, 1);
  EXPECT_EQ(not_found.out, "");
}

}  // namespace
}  // namespace novark::cli
