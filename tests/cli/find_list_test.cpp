// novark-cli find and list, run as a user runs them.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_run.h"
#include "tests/support/record_files.h"
#include "viewer/core/texts.h"

namespace novark::cli {
namespace {

const std::string& Fixture() {
  static const std::string path = testing::ConvertLines(testing::TwoPrefectureLines());
  return path;
}

std::string Panel(const char* postal, const char* prefecture, const char* city, const char* town,
                  int record) {
  return std::string(postal) + "\n" + prefecture + "\n" + city + "\n" + town + "\n" +
         std::string(viewer::texts::kRecordPositionPrefix) + std::to_string(record) + "\n";
}

TEST(CliFind, PrintsTheRecordPanelAfterTheSteps) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string kasuya = Panel("\"157-0063\"", "\"東京都\"", "\"世田谷区\"", "\"粕谷\"", 5);
  const std::string chiyoda = Panel("\"100-0001\"", "\"東京都\"", "\"千代田区\"", "\"千代田\"", 6);
  const Case cases[] = {
      {{"--mode", "romaji", "--field", "city", "setagaya kasuya"}, kasuya},
      {{"--mode=romaji", "--field=city", "SETAGAYA", "--next", "1"}, kasuya},
      {{"--mode", "romaji", "--field", "city", "setagaya", "--next", "9"}, chiyoda},
      {{"--mode", "kana", "--field", "town", "ｶｽﾔ", "--previous", "0"}, kasuya},
      {{"--mode", "kana", "--field", "postal", "100", "--previous", "1"}, kasuya},
      {{"--mode", "romaji", "--field", "prefecture", "hotukaidou", "--previous", "3"},
       Panel("\"060-0000\"", "\"北海道\"", "\"札幌市中央区\"", "\"以下に掲載がない場合\"", 1)},
      {{"--mode", "romaji", "--field", "town", "--", "tiyoda"}, chiyoda},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"find", "--data", Fixture()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << c.args.back() << run.err;
    EXPECT_EQ(run.out, c.out) << c.args.back();
  }
}

TEST(CliFind, BrowsesFromARecordNumberAsCodeNamesIt) {
  const std::string kasuya = Panel("\"157-0063\"", "\"東京都\"", "\"世田谷区\"", "\"粕谷\"", 5);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--record", "5"},
                                               {"--record", "4", "--next", "1"},
                                               {"--record=6", "--previous", "1"}}) {
    std::vector<std::string> all = {"find", "--data", Fixture()};
    all.insert(all.end(), args.begin(), args.end());
    const CliRun run = RunCli(all);
    EXPECT_EQ(run.status, 0) << args[0] << run.err;
    EXPECT_EQ(run.out, kasuya) << args[0];
  }
  EXPECT_EQ(RunCli({"find", "--data", Fixture(), "--record", "7"}).status, 1);  // 6 records
  EXPECT_EQ(RunCli({"find", "--data", Fixture(), "--record", "0"}).status, 2);
  // Every number code can print is a record number (64-bit), found or not;
  // only what no record number can be is a usage error.
  for (const char* beyond : {"2147483654", "9223372036854775807"}) {
    const CliRun run = RunCli({"find", "--data", Fixture(), "--record", beyond});
    EXPECT_EQ(run.status, 1) << beyond << run.err;
  }
  for (const char* no_number : {"9223372036854775808", "99999999999999999999999", "-1", "1e3"}) {
    EXPECT_EQ(RunCli({"find", "--data", Fixture(), "--record", no_number}).status, 2) << no_number;
  }
  EXPECT_EQ(RunCli({"find", "--data", Fixture(), "--record", "1", "setagaya"}).status, 2);
}

TEST(CliFind, FindsInputAsPeopleTypeIt) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string okusawa = Panel("\"158-0083\"", "\"東京都\"", "\"世田谷区\"", "\"奥沢\"", 4);
  const std::string kasuya = Panel("\"157-0063\"", "\"東京都\"", "\"世田谷区\"", "\"粕谷\"", 5);
  const std::string chiyoda = Panel("\"100-0001\"", "\"東京都\"", "\"千代田区\"", "\"千代田\"", 6);
  const Case cases[] = {
      {{"--mode", "romaji", "--field", "city", "sapporo"},
       Panel("\"060-0000\"", "\"北海道\"", "\"札幌市中央区\"", "\"以下に掲載がない場合\"", 1)},
      {{"--mode", "romaji", "--field", "prefecture", "Tōkyō", "--next", "1"}, kasuya},
      {{"--mode", "romaji", "--field", "town", "chiyoda"}, chiyoda},
      {{"--mode", "kana", "--field", "city", "せたがや"}, okusawa},
      {{"--mode", "kana", "--field", "city", "セタガヤク　カスヤ"}, kasuya},
      {{"--mode", "kana", "--field", "postal", "〒100-0001"}, chiyoda},
      {{"--mode", "romaji", "--field", "postal", "１５７－００６３"}, kasuya},
      // Blanks around the term of an item without a second field.
      {{"--mode", "romaji", "--field", "postal", " 1000001"}, chiyoda},
      {{"--mode", "romaji", "--field", "town", " okusawa"}, okusawa},
      {{"--mode", "kana", "--field", "town", " ｵｸｻﾜ"}, okusawa},
      // Pasted line ends and tabs are blanks.
      {{"--mode", "romaji", "--field", "city", "setagaya\nkasuya\n"}, kasuya},
      {{"--mode", "kana", "--field", "city", "ｾﾀｶﾞﾔｸ\tｶｽﾔ"}, kasuya},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"find", "--data", Fixture()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << c.args[4] << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[4];
  }
}

TEST(CliFind, NothingFoundIsStatus1WithTheMessageOnStderr) {
  CliRun run =
      RunCli({"find", "--data", Fixture(), "--mode", "romaji", "--field", "city", "osaka"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "novark-cli: " + std::string(viewer::texts::kReadingNotFound) + "\n");
}

TEST(CliList, PrintsTheMatchesAndTheCount) {
  CliRun run = RunCli({"list", "--data", Fixture(), "--prefecture", "東京都", "世田谷区　奥沢"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "158-0083 東京都 世田谷区 奥沢\n検索数=1\n");
  for (const char* pasted : {"奥沢\n", "世田谷区\t奥沢\r\n"}) {  // spreadsheet cells
    run = RunCli({"list", "--data", Fixture(), "--prefecture", "東京都", pasted});
    EXPECT_EQ(run.out, "158-0083 東京都 世田谷区 奥沢\n検索数=1\n") << pasted;
  }

  for (const char* prefecture : {"北海道", "東京都"}) {  // ended by the next one, by the end
    run = RunCli({"list", "--data", Fixture(), "--prefecture", prefecture, "博多"});
    EXPECT_EQ(run.status, 1) << prefecture;
    EXPECT_EQ(run.out, "検索数=0\n") << prefecture;
    EXPECT_EQ(run.err, "novark-cli: " + std::string(viewer::texts::kKanjiNotFound) + "\n");
  }
}

TEST(CliList, NothingAsTypedListsWithTheSpellingsFoldedAndSaysSo) {
  const std::string note = "novark-cli: " + std::string(viewer::texts::kKanjiFoundAsFolded) + "\n";
  CliRun run = RunCli({"list", "--data", Fixture(), "--prefecture", "北海道", "旭ヶ丘"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "064-0941 北海道 札幌市中央区 旭ケ丘\n検索数=1\n");
  EXPECT_EQ(run.err, note);
  // The JSON of the records listed, with their record numbers.
  run = RunCli({"list", "--json", "--data", Fixture(), "--prefecture", "北海道", "旭ヶ丘"});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(nlohmann::json::parse(run.out)["record"], 2);
  EXPECT_EQ(run.err, note);
  // An exact hit is listed as it is, without a word.
  run = RunCli({"list", "--data", Fixture(), "--prefecture", "北海道", "旭ケ丘"});
  EXPECT_EQ(run.out, "064-0941 北海道 札幌市中央区 旭ケ丘\n検索数=1\n");
  EXPECT_EQ(run.err, "");
}

TEST(Cli, JsonIsOneObjectARecordWithItsRecordNumber) {
  CliRun run = RunCli({"find", "--json", "--data", Fixture(), "--mode", "romaji", "--field", "city",
                       "setagaya", "--next", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json object = nlohmann::json::parse(run.out);
  EXPECT_EQ(object["town"], "粕谷");
  EXPECT_EQ(object["record"], 5);
  EXPECT_EQ(object["romanized_address"], "Kasuya, Setagaya-ku, Tokyo 157-0063");

  run = RunCli({"list", "--json", "--data", Fixture(), "--prefecture", "東京都", "世田谷区"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::pair<std::string, int>> listed;
  for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
    object = nlohmann::json::parse(run.out.substr(at, end - at));
    listed.emplace_back(object["town"], object["record"]);
  }
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{{"奥沢", 4}, {"粕谷", 5}}));
}

// --json and the text output read a line's fields through one reader: a line
// of fewer than nine fields, as a file made or cut by hand holds, still gives
// one JSON object with the fields it has; a line with an empty field 2 gives
// the same postal code in both.
TEST(Cli, JsonIsJsonAndReadsTheFieldsTheTextShows) {
  const std::string file = testing::WriteBytes(
      "1,2,\"1000001\",x\r\n" +
      testing::Sj(R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区")") +
      "\r\n" +
      testing::Sj(
          R"(13101,,"1000002","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ﾁﾖﾀﾞ","東京都","千代田区","千代田",0,0,0,0,0,0,"TOUKIYOUTO","TIYODAKU","TIYODA",106)") +
      "\r\n\x1A\x1A\x1A\x1A");
  auto find = [&](const char* code) {
    return std::vector<std::string>{"find",   "--data",  file,     "--mode",
                                    "romaji", "--field", "postal", code};
  };
  const std::vector<std::string> list = {"list",         "--data", file,
                                         "--prefecture", "東京都", "世田谷"};
  struct Case {
    std::vector<std::string> args;
    std::string postal_code, prefecture, city, town, kana_town, romanized_address;
    int record;
    std::string text;
  };
  const Case cases[] = {
      {find("1000001"), "1000001", "", "", "", "", "", 1, Panel("\"100-0001\"", "", "", "", 1)},
      {list, "1580083", "東京都", "世田谷区", "", "ｵｸｻﾜ", "", 2,
       "158-0083 東京都 世田谷区 \n検索数=1\n"},
      {find("1000002"), "1000002", "東京都", "千代田区", "千代田", "ﾁﾖﾀﾞ",
       "Chiyoda, Chiyoda-ku, Tokyo 100-0002", 3,
       Panel("\"100-0002\"", "\"東京都\"", "\"千代田区\"", "\"千代田\"", 3)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin() + 1, "--json");
    const std::string name = c.args[0] + " " + c.args.back();
    const CliRun json = RunCli(args);
    EXPECT_EQ(json.status, 0) << name << json.err;
    const nlohmann::json object = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(object.is_discarded()) << name << ": " << json.out;
    EXPECT_EQ(object["postal_code"], c.postal_code) << name;
    EXPECT_EQ(object["prefecture"], c.prefecture) << name;
    EXPECT_EQ(object["city"], c.city) << name;
    EXPECT_EQ(object["town"], c.town) << name;
    EXPECT_EQ(object["kana"]["town"], c.kana_town) << name;
    EXPECT_EQ(object["romanized_address"], c.romanized_address) << name;
    EXPECT_EQ(object["record"], c.record) << name;

    const CliRun text = RunCli(c.args);
    EXPECT_EQ(text.status, 0) << name << text.err;
    EXPECT_EQ(text.out, c.text) << name;
  }
}

TEST(Cli, ControlBytesFromTheDataReachNoTerminal) {
  // A crafted list whose town retitles a terminal and clears its screen.
  const std::string town = "\x1b]0;OWNED\x07\x1b[2J\x7f";
  const std::string escaped = "\\x1b]0;OWNED\\x07\\x1b[2J\\x7f";
  const std::string file = testing::ConvertLines({
      R"(01101,"060  ","0600000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ﾎｯﾄ","北海道","札幌市中央区",")" + town +
          R"(",0,0,0,0,0,0)",
  });
  auto has_control = [](const std::string& out) {
    return std::any_of(out.begin(), out.end(), [](char c) {
      const auto b = static_cast<unsigned char>(c);
      return (b < 0x20 && b != '\n') || b == 0x7F;
    });
  };
  const std::vector<std::vector<std::string>> commands = {
      {"find", "--data", file, "--mode", "romaji", "--field", "town", "hot"},
      {"list", "--data", file, "--prefecture", "北海道", "札幌"},
      {"code", "--data", file, "060-0000"},
      {"find", "--json", "--data", file, "--mode", "romaji", "--field", "town", "hot"},
  };
  for (const auto& args : commands) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << args[0] << run.err;
    EXPECT_FALSE(has_control(run.out)) << args[0] << ": " << run.out;
    if (args[1] != "--json") {
      EXPECT_NE(run.out.find(escaped), std::string::npos) << run.out;
    }
  }
  // JSON writes them its own way, as \u001b, and reads them back as they were.
  const CliRun json = RunCli(commands.back());
  EXPECT_EQ(nlohmann::json::parse(json.out)["town"], town);
}

TEST(Cli, ADataFileThatDoesNotOpenIsNamedWithTheReason) {
  const std::string missing = testing::TestDirectory() + "/absent.csv";
  CliRun run = RunCli({"find", "--data", missing, "--mode", "romaji", "--field", "city", "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "novark-cli: " + missing + ": " +
                         std::string(viewer::texts::kDataFileOpenError) +
                         " (No such file or directory)\n");
  run = RunCli({"list", "--data", testing::TestDirectory(), "--prefecture", "東京都", "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("(Is a directory)"), std::string::npos) << run.err;

  // A named pipe or a device is said as what it is, as convert says it, and
  // never waited on.
  const std::string fifo = testing::TestDirectory() + "/pipe.csv";
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& special : {fifo, std::string("/dev/null")}) {
    run = RunCli({"find", "--data", special, "--record", "1"});
    EXPECT_EQ(run.status, 1) << special;
    EXPECT_EQ(run.err, "novark-cli: " + special + ": " +
                           std::string(viewer::texts::kDataFileOpenError) +
                           " (通常のファイルではありません(名前付きパイプやデバイスなど))\n");
  }
  ::unlink(fifo.c_str());
}

TEST(Cli, AReadThatFailsIsSaidWithTheReasonNeverAsNothingFound) {
  // /proc/self/mem opens as a regular file whose reads at 0 fail (EIO).
  const std::string failing = "/proc/self/mem";
  const std::vector<std::vector<std::string>> commands = {
      {"find", "--data", failing, "--mode", "romaji", "--field", "city", "setagaya"},
      {"find", "--data", failing, "--record", "3"},
      {"list", "--data", failing, "--prefecture", "東京都", "奥沢"},
      {"code", "--data", failing, "1580083"},
  };
  for (const std::vector<std::string>& args : commands) {
    CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err,
              "novark-cli: " + failing + ": データファイルの読み込みエラー (Input/output error)\n")
        << args[0];
  }
}

TEST(Cli, AFileWithoutItsEndMarkIsSearchedWithAWarning) {
  const std::string whole = testing::ReadBytes(Fixture());
  const std::string cut = testing::WriteBytes(whole.substr(0, whole.size() - 4));
  const std::string warning =
      "novark-cli: " + cut + ": " + std::string(viewer::texts::kDataFileIncomplete) + "\n";
  CliRun run = RunCli({"find", "--data", cut, "--mode", "romaji", "--field", "city", "setagaya"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Panel("\"158-0083\"", "\"東京都\"", "\"世田谷区\"", "\"奥沢\"", 4));
  EXPECT_EQ(run.err, warning);
  run = RunCli({"list", "--data", cut, "--prefecture", "東京都", "奥沢"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "158-0083 東京都 世田谷区 奥沢\n検索数=1\n");
  EXPECT_EQ(run.err, warning);
  run = RunCli({"list", "--data", Fixture(), "--prefecture", "東京都", "奥沢"});
  EXPECT_EQ(run.err, "");  // a finished conversion: no warning
}

TEST(Cli, FindsTheConvertersDataFileInTheWorkingDirectory) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TestDirectory()) / "cwd";
  fs::create_directories(dir);
  CliRun run = RunCli({"list", "--prefecture", "東京都", "奥沢"}, dir.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("./novark2.csv: "), std::string::npos) << run.err;

  fs::copy_file(Fixture(), dir / "NOVARK2.CSV");
  run = RunCli({"list", "--prefecture", "東京都", "奥沢"}, dir.string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "158-0083 東京都 世田谷区 奥沢\n検索数=1\n");
}

TEST(Cli, WithoutDataFallsBackToTheUsersFolderAndNamesTheFileItUsedWithItsDate) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(testing::TestDirectory()) / "fallback";
  const fs::path work = root / "work";
  const fs::path user = root / "share" / "novark";
  fs::create_directories(work);
  fs::create_directories(user);
  fs::copy_file(Fixture(), user / "NOVARK2.CSV", fs::copy_options::overwrite_existing);

  CliRun run =
      RunCli({"list", "--prefecture", "東京都", "奥沢"}, work.string(), (root / "share").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "158-0083 東京都 世田谷区 奥沢\n検索数=1\n");
  EXPECT_EQ(run.err,
            "novark-cli: データファイル " + (user / "NOVARK2.CSV").string() + " を使います\n");

  // With the list's date the converter kept beside it, the date too.
  std::ofstream(user / "NOVARK2.date")
      << "2026-06-05 " << fs::file_size(user / "NOVARK2.CSV") << "\n";
  run =
      RunCli({"list", "--prefecture", "東京都", "奥沢"}, work.string(), (root / "share").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "novark-cli: データファイル " + (user / "NOVARK2.CSV").string() +
                         " (データ: 2026年6月5日) を使います\n");

  // The working folder's own file comes first, without a word.
  fs::copy_file(Fixture(), work / "novark2.csv", fs::copy_options::overwrite_existing);
  run =
      RunCli({"list", "--prefecture", "東京都", "奥沢"}, work.string(), (root / "share").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(Cli, OfSeveralCaseVariantsOpensTheOneWrittenLastAndSaysWhich) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TestDirectory()) / "variants";
  fs::create_directories(dir);
  // An old, empty novark2.csv beside the newer conversion NOVARK2.CSV.
  std::ofstream(dir / "novark2.csv").close();
  fs::copy_file(Fixture(), dir / "NOVARK2.CSV", fs::copy_options::overwrite_existing);
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(dir / "novark2.csv", now - std::chrono::hours(24));
  fs::last_write_time(dir / "NOVARK2.CSV", now);

  CliRun run = RunCli({"list", "--prefecture", "東京都", "奥沢"}, dir.string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "158-0083 東京都 世田谷区 奥沢\n検索数=1\n");
  EXPECT_EQ(run.err,
            "novark-cli: データファイルが複数あります (NOVARK2.CSV, novark2.csv): 最後に更新された "
            "./NOVARK2.CSV を使います\n");

  // Written at the same time: the exact name, and the tie is told.
  fs::last_write_time(dir / "novark2.csv", now);
  run = RunCli({"list", "--prefecture", "東京都", "奥沢"}, dir.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("novark-cli: 更新時刻の同じデータファイルが複数あります (NOVARK2.CSV, "
                          "novark2.csv): ./novark2.csv を使います\n",
                          0),
            0u)
      << run.err;
}

// Another user's file, alone in a shared folder, is used, and said to be
// theirs; beside the user's own file it is passed over.
TEST(Cli, AnotherUsersDataFileIsNamedAsTheirs) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TestDirectory()) / "shared";
  fs::create_directories(dir);
  fs::copy_file(Fixture(), dir / "novark2.csv", fs::copy_options::overwrite_existing);
  if (::chown((dir / "novark2.csv").c_str(), 65534, static_cast<gid_t>(-1)) != 0) {
    GTEST_SKIP() << "cannot give a file to another user here";
  }
  CliRun run = RunCli({"list", "--prefecture", "東京都", "奥沢"}, dir.string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "novark-cli: 他のユーザー(nobody)のデータファイルを開きました: ./novark2.csv\n");

  fs::copy_file(Fixture(), dir / "NOVARK2.CSV", fs::copy_options::overwrite_existing);
  fs::last_write_time(dir / "NOVARK2.CSV",
                      fs::last_write_time(dir / "novark2.csv") - std::chrono::hours(24));
  run = RunCli({"list", "--prefecture", "東京都", "奥沢"}, dir.string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "novark-cli: データファイルが複数あります (NOVARK2.CSV, novark2.csv): "
            "他のユーザーのものを除いて最後に更新された ./NOVARK2.CSV を使います\n");
}

TEST(Cli, AnswersOnTheRealList) {
  const std::string& data = testing::RealRecordFile();
  CliRun run =
      RunCli({"find", "--data", data, "--mode", "romaji", "--field", "city", "setagaya okusawa"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Panel("\"158-0083\"", "\"東京都\"", "\"世田谷区\"", "\"奥沢\"", 39865));
  run = RunCli({"find", "--data", data, "--mode", "kana", "--field", "city", "ｾﾀｶﾞﾔｸ ｵｸｻﾜ",
                "--previous", "1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
            std::string(viewer::texts::kRecordPositionPrefix) + "39864\n");

  run = RunCli({"find", "--data", data, "--mode", "romaji", "--field", "city", "shinjuku"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            Panel("\"160-0000\"", "\"東京都\"", "\"新宿区\"", "\"以下に掲載がない場合\"", 38841));

  // A town the window shows on two lines is printed on one.
  run = RunCli({"find", "--data", data, "--mode", "kana", "--field", "postal", "0683161"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            Panel("\"068-3161\"", "\"北海道\"", "\"岩見沢市\"",
                  "\"栗沢町宮村（２４８、３３９、７２６、７８０、８００、８０６番地）\"", 2062));

  // 鎌ヶ谷 finds the list's 鎌ケ谷.
  run = RunCli({"list", "--data", data, "--prefecture", "千葉県", "鎌ヶ谷"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("273-0100 千葉県 鎌ケ谷市 以下に掲載がない場合\n")) << run.out;
  EXPECT_NE(run.err.find(viewer::texts::kKanjiFoundAsFolded), std::string::npos);

  run = RunCli({"list", "--data", data, "--prefecture", "沖縄県", "与那国"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "907-1800 沖縄県 八重山郡与那国町 以下に掲載がない場合\n"
            "907-1801 沖縄県 八重山郡与那国町 与那国\n"
            "検索数=2\n");
}

}  // namespace
}  // namespace novark::cli
