// novark-cli code as a user runs it, and the JSON of every record and area
// of the real list.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "address/postal_lookup.h"
#include "cli/json_output.h"
#include "tests/cli/cli_run.h"
#include "tests/support/record_files.h"

namespace novark::cli {
namespace {

CliRun Code(std::vector<std::string> args) {
  args.insert(args.begin(), {"code", "--data", testing::RealRecordFile()});
  return RunCli(args);
}

const char* const kObjectKeys[] = {
    "kind", "postal_code", "prefecture",        "city",  "town", "note",
    "kana", "romaji",      "romanized_address", "record"};

void ExpectShape(const nlohmann::json& object) {
  ASSERT_TRUE(object.is_object());
  ASSERT_EQ(object.size(), std::size(kObjectKeys));
  for (const char* key : kObjectKeys) ASSERT_TRUE(object.contains(key)) << key;
  for (const char* key : {"kana", "romaji"}) {
    const nlohmann::json& part = object[key];
    ASSERT_EQ(part.size(), 3u);
    for (const char* field : {"prefecture", "city", "town"}) {
      ASSERT_TRUE(part.contains(field) && part[field].is_string()) << key << field;
    }
  }
  ASSERT_TRUE(object["record"].is_number_integer());
  ASSERT_TRUE(object["romanized_address"].is_string());
}

TEST(CliCode, PrintsASplitTownAsOneAreaWithItsWholeNote) {
  CliRun run = Code({"066-0005"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "〒066-0005 北海道 千歳市\n"
            "町域: 協和\n"
            "注記: （８８－２、２７１－１０、３４３－２、４０４－１、４２７－３、４３１－１２、"
            "４４３－６、６０８－２、６４１－８、８１４、８４２－５、１１３７－３、１３９２、"
            "１６５７、１７５２番地）\n"
            "読み: ﾎｯｶｲﾄﾞｳ ﾁﾄｾｼ ｷｮｳﾜ(88-2､271-10､343-2､404-1､427-3､431-12､443-6､608-2､641-8､814､"
            "842-5､1137-3､1392､1657､1752ﾊﾞﾝﾁ)\n"
            "ローマ字: HOTUKAIDOU TITOSESI "
            "KIYOUWA(88-2271-10343-2404-1427-3431-12443-6608-2641-8814842-51137-"
            "3139216571752BANTI)\n"
            "ローマ字住所: Kyowa, Chitose-shi, Hokkaido 066-0005\n"
            "レコード位置＝ 3092\n");
}

TEST(CliCode, ReadsThePostalCodeAsTyped) {
  const std::string ikejiri =
      "〒154-0001 東京都 世田谷区\n町域: 池尻\n注記:\n読み: ﾄｳｷｮｳﾄ ｾﾀｶﾞﾔｸ ｲｹｼﾞﾘ\n"
      "ローマ字: TOUKIYOUTO SETAGAYAKU IKEZIRI\n"
      "ローマ字住所: Ikejiri, Setagaya-ku, Tokyo 154-0001\nレコード位置＝ 39859\n";
  for (const char* typed : {"1540001", "154-0001", "〒154-0001", "１５４－０００１", "154 0001"}) {
    CliRun run = Code({typed});
    EXPECT_EQ(run.status, 0) << typed << run.err;
    EXPECT_EQ(run.out, ikejiri) << typed;
  }
}

TEST(CliCode, PrintsEveryAreaOfTheCodeInFileOrder) {
  CliRun run = Code({"0791571"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::size_t blocks = 0;
  long previous = 0;
  for (std::size_t at = 0; (at = run.out.find("レコード位置＝ ", at)) != std::string::npos;) {
    at += std::string("レコード位置＝ ").size();
    const long record = std::stol(run.out.substr(at));
    EXPECT_GT(record, previous);
    previous = record;
    ++blocks;
  }
  EXPECT_EQ(blocks, 8u);
  EXPECT_NE(run.out.find("レコード位置＝ 3386\n\n〒079-1571 北海道 富良野市\n町域: 山部西１３線\n"),
            std::string::npos);

  run = Code({"--json", "0791571"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::size_t objects = 0;
  for (std::string line; std::getline(lines, line); ++objects) {
    ExpectShape(nlohmann::json::parse(line));
  }
  EXPECT_EQ(objects, 8u);
}

TEST(CliCode, JsonHoldsTheAreaInUtf8) {
  CliRun run = Code({"〒154-0001", "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  const nlohmann::json object = nlohmann::json::parse(run.out);  // one document
  ExpectShape(object);
  EXPECT_EQ(object["postal_code"], "1540001");
  EXPECT_EQ(object["prefecture"], "東京都");
  EXPECT_EQ(object["city"], "世田谷区");
  EXPECT_EQ(object["town"], "池尻");
  EXPECT_EQ(object["note"], "");
  EXPECT_EQ(object["kana"]["town"], "ｲｹｼﾞﾘ");
  EXPECT_EQ(object["romaji"]["city"], "SETAGAYAKU");
  EXPECT_EQ(object["romanized_address"], "Ikejiri, Setagaya-ku, Tokyo 154-0001");
  EXPECT_EQ(object["record"], 39859);

  run = Code({"--json", "060-0000"});
  const nlohmann::json special = nlohmann::json::parse(run.out);
  EXPECT_EQ(special["town"], "");
  EXPECT_EQ(special["note"], "以下に掲載がない場合");
  EXPECT_EQ(special["romanized_address"], "Chuo-ku, Sapporo-shi, Hokkaido 060-0000");
  // kana.town and romaji.town hold the same span: the name, without the note.
  EXPECT_EQ(special["kana"]["town"], "");
  EXPECT_EQ(special["romaji"]["town"], "");
  run = Code({"--json", "100-0005"});
  const nlohmann::json noted = nlohmann::json::parse(run.out);
  EXPECT_EQ(noted["note"], "（次のビルを除く）");
  EXPECT_EQ(noted["kana"]["town"], "ﾏﾙﾉｳﾁ");
  EXPECT_EQ(noted["romaji"]["town"], "MARUNOUTI");
  run = Code({"--json", "857-2427"});  // 大島町の次に番地がくる場合: the town 大島町
  const nlohmann::json next_to = nlohmann::json::parse(run.out);
  EXPECT_EQ(next_to["town"], "大島町");
  EXPECT_EQ(next_to["kana"]["town"], "ｵｵｼﾏﾁｮｳ");
  EXPECT_EQ(next_to["romaji"]["town"], "OOSIMATIYOU");
}

// The addresses a reader rejected at a glance, as novark-cli code gives them.
TEST(CliCode, RomanizedAddressesReadAsAReaderSignsThem) {
  const std::pair<const char*, const char*> codes[] = {
      {"100-0005", "Marunouchi, Chiyoda-ku, Tokyo 100-0005"},
      {"371-0001", "Ogikubomachi, Maebashi-shi, Gunma 371-0001"},
      {"060-0001", "Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-0001"},
      {"100-6890", "Otemachi JA Building, Chiyoda-ku, Tokyo 100-6890"},
      {"100-7001", "Marunouchi JP Tower 1F, Chiyoda-ku, Tokyo 100-7001"},
      {"766-0002", "Kotohira-cho, Nakatado-gun, Kagawa 766-0002"},
      {"100-1212", "Ako, Miyake-mura, Miyakejima, Tokyo 100-1212"},
      {"668-0000", "Toyooka-shi, Hyogo 668-0000"},
  };
  for (const auto& [code, address] : codes) {
    const CliRun run = Code({code});
    EXPECT_EQ(run.status, 0) << code << run.err;
    EXPECT_NE(run.out.find(std::string("ローマ字住所: ") + address + "\n"), std::string::npos)
        << run.out;
  }
  const CliRun special = Code({"766-0002"});
  EXPECT_NE(special.out.find("町域:\n注記: 琴平町の次に１～４２６番地がくる場合（川東）\n"),
            std::string::npos)
      << special.out;
}

// find and list show a record line by itself, but its JSON is its area's: a
// line in the middle of a split town gives the whole town.
TEST(CliFindAndList, JsonOfALineOfASplitTownIsItsArea) {
  const std::string& data = testing::RealRecordFile();
  CliRun run = RunCli({"find", "--record", "3093", "--json", "--data", data});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json object = nlohmann::json::parse(run.out);
  ExpectShape(object);
  EXPECT_EQ(object["town"], "協和");
  EXPECT_EQ(object["kana"]["town"], "ｷｮｳﾜ");
  EXPECT_EQ(object["romaji"]["town"], "KIYOUWA");
  EXPECT_EQ(object["romanized_address"], "Kyowa, Chitose-shi, Hokkaido 066-0005");
  EXPECT_EQ(object["record"], 3093);  // the record found, where browsing goes on

  run = RunCli({"list", "--json", "--data", data, "--prefecture", "北海道", "４３１－１２"});
  ASSERT_EQ(run.status, 0) << run.err;
  bool listed = false;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    object = nlohmann::json::parse(line);
    if (object["record"] != 3093) continue;
    listed = true;
    EXPECT_EQ(object["town"], "協和");
    EXPECT_EQ(object["romanized_address"], "Kyowa, Chitose-shi, Hokkaido 066-0005");
  }
  EXPECT_TRUE(listed) << run.out;
}

TEST(CliCode, FailuresAsUsersSeeThem) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err_start;
  };
  const Case cases[] = {
      {{"000-0000"}, 1, "novark-cli: 〒000-0000: 指定地域が見つかりません\n"},
      {{"154"}, 2, "novark-cli code: 郵便番号は7桁で指定してください"},
      {{"15400011"}, 2, "novark-cli code: 郵便番号は7桁で指定してください"},
      {{"ikejiri"}, 2, "novark-cli code: 郵便番号は7桁で指定してください"},
      {{}, 2, "novark-cli code: 郵便番号を一つ指定してください"},
      {{"--next", "1", "1540001"}, 2, "novark-cli code: 不明なオプション '--next'"},
  };
  for (const Case& c : cases) {
    CliRun run = Code(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << run.err;
    EXPECT_EQ(run.out, "");
  }
  CliRun run = RunCli({"code", "--data", testing::TestDirectory() + "/none.csv", "1540001"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("none.csv: novark2.csv File Open Error (No such file or directory)"),
            std::string::npos)
      << run.err;
}

TEST(PostalLookup, ReadsRecordLinesUpToTheEndMark) {
  viewer::RecordCursor file;
  ASSERT_TRUE(file.Open(testing::WriteBytes(
      "1,\"1\",\"1540001\",a\r\n2,\"2\",\"1540002\",b\r\n3,\"3\",\"1540001\"\r\n"
      "\x1A\x1A\x1A\x1A"
      "4,\"4\",\"1540001\",after the end mark\r\n")));
  const std::vector<address::NumberedLine> lines = address::FindPostalCodeLines(file, "1540001");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "1,\"1\",\"1540001\",a");
  EXPECT_EQ(lines[0].record, 1);
  EXPECT_EQ(lines[1].text, "3,\"3\",\"1540001\"");
  EXPECT_EQ(lines[1].record, 3);
  // The code is the value of field 3, with or without quotes, no more.
  viewer::RecordCursor prefix;
  ASSERT_TRUE(prefix.Open(testing::WriteBytes("1,\"1\",\"15400012\"\r\n2,\"2\",1540001\r\n")));
  const std::vector<address::NumberedLine> found = address::FindPostalCodeLines(prefix, "1540001");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].record, 2);
}

// Every record and every area of the real list gives JSON that parses back
// with the keys it should have.
TEST(JsonOutput, EveryRecordAndAreaOfTheRealListIsValidJson) {
  const std::string bytes = testing::ReadBytes(testing::RealRecordFile());
  address::AreaGrouper grouper;
  long records = 0;
  long areas = 0;
  auto check = [](const nlohmann::ordered_json& object) {
    const nlohmann::json parsed = nlohmann::json::parse(JsonLine(object));
    ExpectShape(parsed);
    ASSERT_FALSE(parsed["romanized_address"].get<std::string>().empty());
  };
  for (std::size_t at = 0; at < bytes.size() && bytes[at] != '\x1A';) {
    const std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string_view line(bytes.data() + at, end - at);
    at = end + 2;
    ++records;
    std::optional<address::PostalArea> by_itself = address::AreaOfLine(line, records);
    ASSERT_TRUE(by_itself) << records;
    ASSERT_NO_FATAL_FAILURE(check(RecordJson(*by_itself, records))) << records;
    // An area of one line is that line's record, checked above; the joined
    // ones are checked as areas.
    if (auto area = grouper.Add(line, records)) {
      ++areas;
      if (area->line_count > 1) {
        ASSERT_NO_FATAL_FAILURE(check(AreaJson(*area))) << area->record;
      }
    }
  }
  if (auto area = grouper.Finish()) {
    ++areas;
    check(AreaJson(*area));
  }
  EXPECT_EQ(records, 124825);
  EXPECT_EQ(areas, 124511);
}

}  // namespace
}  // namespace novark::cli
