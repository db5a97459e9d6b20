// novark-cli code as a user runs it, and the JSON of every record and area
// of the real list.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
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

// The batch form answers each line of its input as the single form answers
// that code, in every output form; a line that is no code or finds nothing is
// answered by its error, and the batch goes on.
TEST(CliCodeBatch, AnswersEachLineAsTheSingleFormAndGoesOnAfterAnError) {
  // A split town, a code of several areas, a note, typed forms, a miss, no
  // code at all; a BOM, a CR LF and blank lines around them.
  const std::vector<std::string> codes = {"066-0005", "〒４５２－０９６１", "0600042", "000-0000",
                                          "abc",      "154 0001",           "9071801"};
  std::string input = "\xEF\xBB\xBF";
  for (const std::string& code : codes) input += code + "\r\n \n";
  const std::string& real = testing::RealRecordFile();

  std::string text_out, text_err;
  std::vector<nlohmann::ordered_json> json_objects;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    CliRun single = RunCli({"code", "--data", real, codes[i]});
    const std::string where = "novark-cli: 入力" + std::to_string(2 * i + 1) + "行目: ";
    if (single.status == 0) {
      text_out += (text_out.empty() ? "" : "\n") + single.out;
    } else if (single.status == 1) {
      text_err += where + single.err.substr(std::string("novark-cli: ").size());
    } else {
      text_err += where + "郵便番号は7桁で指定してください (1540001, 154-0001, 〒154-0001)\n";
    }
    CliRun json = RunCli({"code", "--json", "--data", real, codes[i]});
    std::istringstream lines(json.out);
    for (std::string line; std::getline(lines, line);) {
      nlohmann::ordered_json object = {{"input", codes[i]}};
      object.update(nlohmann::ordered_json::parse(line));
      json_objects.push_back(object);
    }
    if (json.status != 0) {
      json_objects.push_back({{"input", codes[i]}, {"error", ""}});  // the error's text below
    }
  }

  CliRun text = RunCli({"code", "--data", real}, "", testing::TestDirectory() + "/none", input);
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out, text_out);
  EXPECT_EQ(text.err, text_err);

  CliRun json =
      RunCli({"code", "--json", "--data", real}, "", testing::TestDirectory() + "/none", input);
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, "");
  std::istringstream lines(json.out);
  std::size_t n = 0;
  for (std::string line; std::getline(lines, line); ++n) {
    ASSERT_LT(n, json_objects.size()) << line;
    nlohmann::ordered_json object = nlohmann::ordered_json::parse(line);
    if (object.contains("error")) {
      EXPECT_FALSE(object["error"].get<std::string>().empty());
      json_objects[n]["error"] = object["error"];
    }
    EXPECT_EQ(object, json_objects[n]) << n;
  }
  EXPECT_EQ(n, json_objects.size());

  // TSV: a header of the JSON keys, then a line per object, the same cells.
  CliRun tsv =
      RunCli({"code", "--tsv", "--data", real}, "", testing::TestDirectory() + "/none", input);
  EXPECT_EQ(tsv.status, 1);
  std::istringstream rows(tsv.out);
  std::string header;
  std::getline(rows, header);
  // An area's keys, then those only a business office has, then the error.
  EXPECT_EQ(header,
            "input\tkind\tpostal_code\tprefecture\tcity\ttown\tnote\tkana_prefecture\t"
            "kana_city\tkana_town\tromaji_prefecture\tromaji_city\tromaji_town\t"
            "romanized_address\trecord\tname\tname_kana\tstreet\tpost_office\tromanized_town\t"
            "found\terror");
  std::vector<std::string> columns;
  std::istringstream names(header);
  for (std::string name; std::getline(names, name, '\t');) columns.push_back(name);
  n = 0;
  for (std::string row; std::getline(rows, row); ++n) {
    ASSERT_LT(n, json_objects.size());
    const nlohmann::ordered_json& object = json_objects[n];
    std::map<std::string, std::string> cells;
    std::istringstream split(row + "\t");
    std::size_t column = 0;
    for (std::string cell; std::getline(split, cell, '\t'); ++column) {
      ASSERT_LT(column, columns.size()) << row;
      cells[columns[column]] = cell;
    }
    EXPECT_EQ(column, columns.size()) << row;
    EXPECT_EQ(cells["input"], object["input"]);
    if (object.contains("error")) {
      EXPECT_EQ(cells["error"], object["error"]);
      EXPECT_EQ(cells["postal_code"], "");
    } else {
      EXPECT_EQ(cells["kind"], "area");
      EXPECT_EQ(cells["postal_code"], object["postal_code"]);
      EXPECT_EQ(cells["town"], object["town"]);
      EXPECT_EQ(cells["kana_town"], object["kana"]["town"]);
      EXPECT_EQ(cells["romanized_address"], object["romanized_address"]);
      EXPECT_EQ(cells["record"], std::to_string(object["record"].get<long>()));
      EXPECT_EQ(cells["error"], "");
    }
  }
  EXPECT_EQ(n, json_objects.size());

  // Every line answered: status 0; no line at all: nothing, status 0.
  for (const std::string& ok_input : {std::string("1540001\n0660005\n"), std::string()}) {
    CliRun run = RunCli({"code", "--data", real}, "", testing::TestDirectory() + "/none", ok_input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
}

// The areas of a batch are written straight into JSON text: the same bytes
// as the object the library writes, for whatever a crafted file or the input
// holds.
TEST(JsonOutput, AnAreaWrittenStraightIsTheLibrarysJson) {
  address::PostalArea area;
  area.postal_code = "1540001";
  area.town = "a\"b\\c\x1b[2J\t\b\f\r\n\x01\x7f";
  area.note = testing::Sj("（１～１９丁目）");
  area.romanized_address = "Ikejiri\x7f \"x\"";
  area.record = 42;
  for (const std::string input :
       {"154-0001", "\xff\xfe not UTF-8", "\xe3\x81", "\xed\xa0\x80", "tab\tand \xe6\xb1\xa0"}) {
    nlohmann::ordered_json object = {{"input", input}};
    object.update(AreaJson(area));
    EXPECT_EQ(AreaJsonLine(area, &input), JsonLine(object)) << input;
  }
  EXPECT_EQ(AreaJsonLine(area), JsonLine(AreaJson(area)));
}

// TSV cells keep one record a line whatever the data holds.
TEST(JsonOutput, TsvCellsEscapeWhatWouldBreakALine) {
  const nlohmann::ordered_json object = {{"a", "tab\there"},
                                         {"b", {{"c", "line\r\nend"}}},
                                         {"d", {"x", "y\\z"}},
                                         {"e", 12},
                                         {"f", "\x1b[2J\x7f"}};
  const std::vector<std::string> columns = TsvColumns(object);
  EXPECT_EQ(TsvHeader(columns), "a\tb_c\td\te\tf");
  EXPECT_EQ(TsvLine(object, columns), "tab\\there\tline\\r\\nend\tx / y\\\\z\t12\t\\x1B[2J\\x7F");
  EXPECT_EQ(TsvLine({{"e", 1}}, columns), "\t\t\t1\t");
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
    ASSERT_EQ(AreaJsonLine(*by_itself), JsonLine(AreaJson(*by_itself))) << records;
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
