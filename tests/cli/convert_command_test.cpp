// novark-cli convert from a terminal: what it refuses before touching the
// output, what it names before a run, and how a failed run ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "tests/support/file_times.h"
#include "tests/support/temp_dir.h"

namespace novark::cli {
namespace {

using testing::ReadFile;
using testing::SetModified;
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

// Runs `ARGS` after novark-cli in a shell, with `stdout` as the shell's
// redirection of stdout (a file by default), and collects what it printed.
// `before` runs first in the same shell (ulimit, trap, cd).
Result Cli(const std::string& args, const std::string& before = "",
           const std::string& stdout_redirect = "") {
  TempDir dir;
  std::string out_redirect =
      stdout_redirect.empty() ? ">'" + dir.file("out") + "'" : stdout_redirect;
  std::string command = before + " '" + NOVARK_CLI + "' " + args + " " + out_redirect + " 2>'" +
                        dir.file("err") + "'";
  int raw = std::system(("sh -c \"" + command + "\"").c_str());
  Result result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(dir.file("out"));
  result.err = ReadFile(dir.file("err"));
  return result;
}

// Runs `novark-cli convert INPUT OUTPUT` and collects what it printed.
Result Convert(const std::string& input, const std::string& output) {
  return Cli("convert '" + input + "' '" + output + "'");
}

// Names in the folder besides those given: what a run left behind.
std::vector<std::string> OtherFiles(const TempDir& dir, const std::vector<std::string>& known) {
  std::vector<std::string> other;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) other.push_back(name);
  }
  return other;
}

// The bundled list's lines repeated into `path` until it holds `bytes`.
void WriteLargeList(const std::string& path, std::size_t bytes) {
  const std::string lines = ReadFile(Fixture("ken_all_head.csv"));
  std::string list;
  list.reserve(bytes + lines.size());
  while (list.size() < bytes) list += lines;
  WriteFile(path, list);
}

const std::string kEarlier = "an earlier record file\r\n\x1A\x1A\x1A\x1A";

// One line of the list's shape whose record line (with its romaji fields of
// empty readings, back-link 0 and CR LF) is `record_size` bytes long.
std::string ListLineForRecordOf(std::size_t record_size) {
  const std::string head = R"(99999,"999  ","9999999","","","",")";
  const std::string tail = R"(","","",0,0,0,0,0,0)";
  const std::size_t added = std::string(R"(,"","","",0)").size() + 2;
  return head + std::string(record_size - added - head.size() - tail.size(), 'x') + tail + "\n";
}

// The bundled list as a month earlier: a note and a split town's second line
// read otherwise, a town moved to another code, a reading changed, a town
// that has gone since, and one that was not there yet.
std::string EarlierRealList() {
  std::vector<std::string> lines;
  const std::string list = ReadFile(NOVARK_REAL_LIST);
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find('\n', at);
    lines.push_back(list.substr(at, end + 1 - at));
    at = end + 1;
  }
  auto edit = [&](std::size_t number, std::string_view from, std::string_view to) {
    std::string& line = lines.at(number - 1);
    const std::string sj_from = sjis::FromUtf8(from);
    const std::size_t at = line.find(sj_from);
    EXPECT_NE(at, std::string::npos) << number;
    if (at != std::string::npos) line.replace(at, sj_from.size(), sjis::FromUtf8(to));
  };
  edit(4, "（１～１９丁目）", "（１～２０丁目）");  // 大通西's note
  edit(3093, "４３１－１２", "４３１－１３");       // 協和, second of three lines
  edit(37707, "\"1040032\"", "\"1040099\"");        // 八丁堀 under another code
  edit(38224, "\"ｼﾝﾊﾞｼ\"", "\"ｼﾝﾊﾞｼﾏﾁ\"");          // 新橋's reading
  lines.erase(lines.begin() + (39859 - 1));         // 池尻 not there yet
  lines.insert(lines.begin() + 37242,               // 新町, gone since
               sjis::FromUtf8(R"(13101,"100  ","1000099","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｼﾝﾏﾁ","東京都",)"
                              R"("千代田区","新町",0,0,0,0,0,0)") +
                   "\r\n");
  std::string bytes;
  for (const std::string& line : lines) bytes += line;
  return bytes;
}

std::string SizeOf(const std::string& path) {
  return std::to_string(std::filesystem::file_size(path));
}

// A month's update as users make it: last month's list converted, then this
// month's ken_all.zip over it. The run says what changed under the count,
// writes the report beside the record file, and keeps each list's date.
TEST(CliConvert, RunOverARecordFileReportsTheChangesAndKeepsTheListsDate) {
  TempDir dir;
  const std::string output = dir.file("NOVARK2.CSV");
  const std::string earlier = dir.file("KEN_ALL.CSV");
  WriteFile(earlier, EarlierRealList());
  SetModified(earlier, 2026, 4, 28);
  WriteFile(dir.file("NOVARK2-changes.txt"), "a report of another file");

  // Nothing to compare with: no line, and no report that speaks of another file.
  Result first = Convert(earlier, output);
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "変換修正完了\n総レコード数= 124825\n");
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.date")), "2026-04-28 " + SizeOf(output) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("NOVARK2-changes.txt")));
  std::filesystem::copy_file(output, dir.file("last_month.csv"));

  const std::string zip = std::string(NOVARK_BUNDLED_DATA) + "/ken_all.zip";
  Result update = Convert(zip, output);
  EXPECT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(update.err, "");
  EXPECT_EQ(update.out,
            "ZIPファイル(ken_all.zip)の中のKEN_ALL.CSVを読み込みます\n変換修正完了\n"
            "総レコード数= 124825\n前回との違い: 追加 2, 削除 2, 変更 3\n");
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.date")), "2026-05-26 " + SizeOf(output) + "\n");
  const std::string report = ReadFile(dir.file("NOVARK2-changes.txt"));
  EXPECT_TRUE(
      report.starts_with("追加 2, 削除 2, 変更 3\n"
                         "前回: " +
                         output +
                         " (データ: 2026年4月28日)\n"
                         "今回: " +
                         zip + " (データ: 2026年5月26日)\n\n"))
      << report;
  EXPECT_NE(report.find("\n削除 〒100-0099 東京都千代田区新町\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\n変更 〒105-0004 東京都港区新橋: 読み ﾄｳｷｮｳﾄ ﾐﾅﾄｸ ｼﾝﾊﾞｼﾏﾁ → "
                        "ﾄｳｷｮｳﾄ ﾐﾅﾄｸ ｼﾝﾊﾞｼ\n"),
            std::string::npos)
      << report;
  // novark-cli diff of the same two gives the same report.
  Result diff = Cli("diff '" + dir.file("last_month.csv") + "' '" + zip + "'");
  EXPECT_EQ(diff.status, 0) << diff.err;
  EXPECT_EQ(diff.out.substr(diff.out.find("\n今回")), report.substr(report.find("\n今回")));

  // The same list again: no change, told in JSON too.
  Result again = Cli("convert --json '" + zip + "' '" + output + "'");
  EXPECT_EQ(again.status, 0) << again.err;
  const auto json = nlohmann::json::parse(again.out);
  EXPECT_EQ(json["changes"], nlohmann::json::parse(R"({"added":0,"removed":0,"changed":0})"));
  EXPECT_TRUE(
      json["message"].get<std::string>().ends_with("\n前回との違い: 追加 0, 削除 0, 変更 0"));
  EXPECT_EQ(ReadFile(dir.file("NOVARK2-changes.txt")),
            "追加 0, 削除 0, 変更 0\n前回: " + output + " (データ: 2026年5月26日)\n今回: " + zip +
                " (データ: 2026年5月26日)\n");

  // A file at the name that is no record file: nothing to compare, and the
  // last report goes with the file it spoke of.
  WriteFile(output, kEarlier);
  Result over_other = Convert(earlier, output);
  EXPECT_EQ(over_other.out, "変換修正完了\n総レコード数= 124825\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("NOVARK2-changes.txt")));

  // A report or a date that cannot be written is told, each on its line, and
  // what stands at its name is left alone (a pipe is never opened to wait on
  // it); the run is still the one that completed.
  std::filesystem::create_directory(dir.file("NOVARK2-changes.txt"));
  std::filesystem::remove(dir.file("NOVARK2.date"));
  ASSERT_EQ(::mkfifo(dir.file("NOVARK2.date").c_str(), 0600), 0);
  Result unwritten = Convert(zip, output);
  EXPECT_EQ(unwritten.status, 0);
  EXPECT_TRUE(unwritten.out.ends_with("\n前回との違い: 追加 2, 削除 2, 変更 3\n")) << unwritten.out;
  EXPECT_EQ(unwritten.err,
            "novark-cli: " + output +
                ": データの日付を書き出せませんでした: " + dir.file("NOVARK2.date") +
                " (出力先が通常のファイルではありません(名前付きパイプやデバイスなど))\n"
                "novark-cli: " +
                output + ": 前回との違いを書き出せませんでした: " +
                dir.file("NOVARK2-changes.txt") + " (Is a directory)\n");
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("NOVARK2.date")));
}

TEST(CliConvert, RefusedInputIsToldOnStderrAndLeavesTheRecordFileAlone) {
  TempDir dir;
  const std::string output = dir.file("NOVARK2.CSV");
  // A download that failed, a header saved alone: no line of the list.
  WriteFile(dir.file("empty.csv"), "");
  WriteFile(dir.file("header.csv"), "jis,old,postal,kana1,kana2,kana3,pref,city,town\r\n");
  const std::string no_list =
      "入力ファイルに郵便番号データがありません\nKEN_ALL.CSVを指定してください\n";
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {Fixture("no_csv.zip"),
       "ZIPファイルの中にCSVファイルがありません\nken_all.zipかKEN_ALL.CSVを指定してください\n"},
      {NOVARK_CLI, "テキストのCSVファイルではありません\nKEN_ALL.CSVを指定してください\n"},
      {dir.file("missing.csv"), "指定ファイルが見つかりません (No such file or directory)\n"},
      {dir.file("empty.csv"), no_list},
      {dir.file("header.csv"), no_list},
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

TEST(CliConvert, OutputThatCannotBeWrittenEndsWithStatusOneAndKeepsTheRecordFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const std::string not_a_file =
      "指定フアイルがオ－プンできません\n"
      "出力先が通常のファイルではありません(名前付きパイプやデバイスなど)";
  struct Case {
    std::string output;
    std::string message;
  };
  const Case cases[] = {
      {"/dev/full", not_a_file},
      {dir.file("pipe"), not_a_file},
      {dir.file("folder"), "指定フアイルがオ－プンできません (Is a directory)"},
  };
  for (const Case& c : cases) {
    Result run =
        Cli("convert '" + Fixture("ken_all_head.csv") + "' '" + c.output + "'", "timeout 10");
    EXPECT_EQ(run.status, 1) << c.output;
    EXPECT_EQ(run.err, "novark-cli: " + c.output + ": " + c.message + "\n");
    EXPECT_EQ(run.out, "") << c.output;
  }

  // A disk with room for 512 bytes (ulimit -f 1; a write past it fails with
  // EFBIG): a record line of 600 bytes does not fit; one of 512 bytes fits
  // whole and the end mark does not.
  const std::string output = dir.file("NOVARK2.CSV");
  WriteFile(dir.file("600.csv"), ListLineForRecordOf(600));
  WriteFile(dir.file("512.csv"), ListLineForRecordOf(512));
  struct Full {
    std::string input;
    std::string message;
  };
  const Full fulls[] = {
      {"600.csv", "書き込みエラ－=1番目 (File too large)\n"},
      {"512.csv", "終了マークの書き込みエラ－ (File too large)\n変換を中止しました\n"},
  };
  for (const Full& f : fulls) {
    WriteFile(output, kEarlier);
    Result run =
        Cli("convert '" + dir.file(f.input) + "' '" + output + "'", "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(run.status, 1) << f.input;
    EXPECT_EQ(run.err, "novark-cli: " + output + ": " + f.message);
    EXPECT_EQ(ReadFile(output), kEarlier) << f.input;
    EXPECT_EQ(OtherFiles(dir, {"NOVARK2.CSV", "600.csv", "512.csv", "folder", "pipe"}),
              std::vector<std::string>{});
  }

  // The bundled list under a limit of 100 KiB (`ulimit -f 100` in bash, 200
  // blocks of 512 bytes in sh): the 610th record line is the first that does
  // not fit, and the message says why.
  WriteFile(output, kEarlier);
  Result limited =
      Cli("convert '" + std::string(NOVARK_BUNDLED_DATA) + "/ken_all.zip' '" + output + "'",
          "trap '' XFSZ; ulimit -f 200;");
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err, "novark-cli: " + output + ": 書き込みエラ－=610番目 (File too large)\n");
  EXPECT_EQ(ReadFile(output), kEarlier);
  EXPECT_EQ(OtherFiles(dir, {"NOVARK2.CSV", "600.csv", "512.csv", "folder", "pipe"}),
            std::vector<std::string>{});
}

TEST(CliConvert, JsonIsOneObjectOnStdoutForEveryOutcome) {
  TempDir dir;
  const std::string zip = Fixture("ken_all_head_stored.zip");
  const std::string output = dir.file("NOVARK2.CSV");
  Result run = Cli("convert --json '" + zip + "' '" + output + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(nlohmann::ordered_json::parse(run.out),
            nlohmann::ordered_json({{"input", zip},
                                    {"output", output},
                                    {"result", "completed"},
                                    {"records", 12},
                                    {"message",
                                     "ZIPファイル(ken_all.zip)の中のKEN_ALL.CSVを読み込みます\n"
                                     "変換修正完了\n総レコード数= 12"}}));
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);  // one line

  // Refused before the run: the input named as the file at fault.
  WriteFile(output, kEarlier);
  const std::string offices = Fixture("no_csv.zip");
  run = Cli("convert '" + offices + "' --json '" + output + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(nlohmann::ordered_json::parse(run.out),
            nlohmann::ordered_json({{"input", offices},
                                    {"output", output},
                                    {"result", "failed"},
                                    {"file", offices},
                                    {"message",
                                     "ZIPファイルの中にCSVファイルがありません\n"
                                     "ken_all.zipかKEN_ALL.CSVを指定してください"}}));

  // A run that failed on writing: the output named; the record file kept.
  WriteFile(dir.file("600.csv"), ListLineForRecordOf(600));
  run = Cli("convert --json '" + dir.file("600.csv") + "' '" + output + "'",
            "trap '' XFSZ; ulimit -f 1;");
  EXPECT_EQ(run.status, 1);
  const auto failed = nlohmann::json::parse(run.out);
  EXPECT_EQ(failed["result"], "failed");
  EXPECT_EQ(failed["file"], output);
  EXPECT_TRUE(failed["message"].get<std::string>().starts_with("書き込みエラ－=1番目")) << run.out;
  EXPECT_EQ(ReadFile(output), kEarlier);
}

TEST(CliConvert, OutputThatIsTheInputIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  const std::string list = ReadFile(Fixture("ken_all_head.csv"));
  WriteFile(dir.file("KEN_ALL.CSV"), list);
  ASSERT_EQ(::link(dir.file("KEN_ALL.CSV").c_str(), dir.file("hard.csv").c_str()), 0);
  std::filesystem::create_symlink(dir.file("KEN_ALL.CSV"), dir.file("soft.csv"));
  const std::string refusal =
      "指定ファイルは出力ファイルと同じファイルです\nKEN_ALL.CSVを指定してください\n";
  struct Case {
    std::string args;
    std::string input;  // as named in the message
  };
  const Case cases[] = {
      {"convert KEN_ALL.CSV KEN_ALL.CSV", "KEN_ALL.CSV"},
      {"convert KEN_ALL.CSV hard.csv", "KEN_ALL.CSV"},
      {"convert KEN_ALL.CSV soft.csv", "KEN_ALL.CSV"},
      {"convert soft.csv KEN_ALL.CSV", "soft.csv"},
  };
  for (const Case& c : cases) {
    Result run = Cli(c.args, "cd '" + dir.path().string() + "' &&");
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err, "novark-cli: " + c.input + ": " + refusal) << c.args;
    EXPECT_EQ(ReadFile(dir.file("KEN_ALL.CSV")), list) << c.args;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("soft.csv"))) << c.args;
    EXPECT_EQ(OtherFiles(dir, {"KEN_ALL.CSV", "hard.csv", "soft.csv"}), std::vector<std::string>{});
  }
  // The record file named as the input, with the default output.
  WriteFile(dir.file("NOVARK2.CSV"), list);
  Result run = Cli("convert NOVARK2.CSV", "cd '" + dir.path().string() + "' &&");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "novark-cli: NOVARK2.CSV: " + refusal);
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), list);
}

TEST(CliConvert, PipeOrDeviceAsTheInputIsRefusedAtOnceNeverAHang) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe.csv").c_str(), 0600), 0);
  WriteFile(dir.file("NOVARK2.CSV"), kEarlier);
  for (std::string input : {dir.file("pipe.csv"), std::string("/dev/zero")}) {
    // A hang ends with timeout's status 124, not with the test run blocked.
    Result run = Cli("convert '" + input + "' '" + dir.file("NOVARK2.CSV") + "'", "timeout 10");
    EXPECT_EQ(run.status, 1) << input;
    EXPECT_EQ(run.err,
              "novark-cli: " + input +
                  ": 指定ファイルは通常のファイルではありません(名前付きパイプやデバイスなど)\n"
                  "KEN_ALL.CSVを指定してください\n");
    EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), kEarlier);
  }
}

// Ended half-way by Ctrl+C, kill or a closed terminal, the run removes its
// temporary file; killed with SIGKILL, which no program can catch, it leaves
// one, and a later run removes it once it is a day old.
TEST(CliConvert, RunEndedHalfWayLeavesThePreviousRecordFileAndNoLeftoverButOfSigkill) {
  TempDir dir;
  WriteLargeList(dir.file("KEN_ALL.CSV"), 150u << 20);  // a few seconds of work
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signal_number);
    WriteFile(dir.file("NOVARK2.CSV"), kEarlier);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::execl(NOVARK_CLI, NOVARK_CLI, "convert", dir.file("KEN_ALL.CSV").c_str(),
              dir.file("NOVARK2.CSV").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Ended once the new file has grown past a megabyte, well before its end.
    std::vector<std::string> leftovers;
    for (int i = 0; i < 2000; ++i) {
      leftovers = OtherFiles(dir, {"KEN_ALL.CSV", "NOVARK2.CSV"});
      std::error_code error;
      if (leftovers.size() == 1 &&
          std::filesystem::file_size(dir.file(leftovers[0]), error) > (1u << 20)) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, signal_number);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be stopped";
    EXPECT_EQ(WTERMSIG(status), signal_number) << "it ends as the signal would have ended it";

    EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), kEarlier);
    leftovers = OtherFiles(dir, {"KEN_ALL.CSV", "NOVARK2.CSV"});
    if (signal_number != SIGKILL) {
      EXPECT_EQ(leftovers, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_TRUE(leftovers[0].starts_with(".NOVARK2.CSV.tmp-")) << leftovers[0];

    // The next run finishes and replaces the record file; the leftover, as
    // young as it is, may be another run's and stays.
    Result again = Convert(Fixture("ken_all_head.csv"), dir.file("NOVARK2.CSV"));
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "変換修正完了\n総レコード数= 12\n");
    // (What a finished run leaves beside the record file is no leftover.)
    const std::vector<std::string> kept = {"KEN_ALL.CSV", "NOVARK2.CSV", "NOVARK2.date",
                                           "NOVARK2-changes.txt"};
    EXPECT_EQ(OtherFiles(dir, kept), leftovers);
    // A day later it is a leftover for sure: the next run removes it.
    std::filesystem::last_write_time(
        dir.file(leftovers[0]),
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
    again = Convert(Fixture("ken_all_head.csv"), dir.file("NOVARK2.CSV"));
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(OtherFiles(dir, kept), std::vector<std::string>{});
  }
}

TEST(CliConvert, InputCutShortDuringTheRunFailsItAndKeepsTheRecordFile) {
  TempDir dir;
  WriteLargeList(dir.file("KEN_ALL.CSV"), 150u << 20);
  WriteFile(dir.file("NOVARK2.CSV"), kEarlier);
  TempDir streams;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen(streams.file("err").c_str(), "w", stderr);
    ::execl(NOVARK_CLI, NOVARK_CLI, "convert", dir.file("KEN_ALL.CSV").c_str(),
            dir.file("NOVARK2.CSV").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // `truncate` once the run is well under way.
  for (int i = 0; i < 2000; ++i) {
    std::vector<std::string> temp = OtherFiles(dir, {"KEN_ALL.CSV", "NOVARK2.CSV"});
    if (temp.size() == 1 && std::filesystem::file_size(dir.file(temp[0])) > (1u << 20)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(::truncate(dir.file("KEN_ALL.CSV").c_str(), 10u << 20), 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadFile(streams.file("err")),
            "novark-cli: " + dir.file("KEN_ALL.CSV") +
                ": 変換中に入力ファイルが変更されました\n変換を中止しました\n");
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), kEarlier);
  EXPECT_EQ(OtherFiles(dir, {"KEN_ALL.CSV", "NOVARK2.CSV"}), std::vector<std::string>{});
}

TEST(CliConvert, SymlinkAtTheOutputIsReplacedNeverFollowed) {
  TempDir shared;
  TempDir elsewhere;  // another user's folder
  WriteFile(elsewhere.file("theirs.txt"), "not yours");
  std::filesystem::create_symlink(elsewhere.file("theirs.txt"), shared.file("NOVARK2.CSV"));
  Result run = Convert(Fixture("ken_all_head.csv"), shared.file("NOVARK2.CSV"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadFile(elsewhere.file("theirs.txt")), "not yours");
  EXPECT_FALSE(std::filesystem::is_symlink(shared.file("NOVARK2.CSV")));
  Result plain = Convert(Fixture("ken_all_head.csv"), shared.file("plain.csv"));
  EXPECT_EQ(ReadFile(shared.file("NOVARK2.CSV")), ReadFile(shared.file("plain.csv")));
}

TEST(CliOutput, StdoutThatCannotBeWrittenEndsNonZeroWithAMessage) {
  TempDir dir;
  const std::string data = dir.file("NOVARK2.CSV");
  ASSERT_EQ(Convert(Fixture("ken_all_head.csv"), data).status, 0);
  const std::string converted = ReadFile(data);
  struct Case {
    std::string args;
    std::string redirect;
    std::string reason;
  };
  const std::string find = "find --mode romaji --field prefecture --data '" + data + "' HOKKAIDO";
  const std::string list = "list --prefecture 北海道 --data '" + data + "' 札幌";
  const std::string convert =
      "convert '" + Fixture("ken_all_head.csv") + "' '" + dir.file("again.csv") + "'";
  // A batch of codes, every one found: only the write fails.
  WriteFile(dir.file("codes"), "0600000\n0640941\n");
  const std::string batch = "code --json --data '" + data + "' <'" + dir.file("codes") + "'";
  const Case cases[] = {
      {batch, ">/dev/full", "No space left on device"},
      {batch, ">&-", "Bad file descriptor"},
      {find, ">/dev/full", "No space left on device"},
      {list, ">/dev/full", "No space left on device"},
      {convert, ">/dev/full", "No space left on device"},
      {find, ">&-", "Bad file descriptor"},
      {list, ">&-", "Bad file descriptor"},
      {convert, ">&-", "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    Result run = Cli(c.args, "", c.redirect);
    EXPECT_EQ(run.status, 1) << c.args << " " << c.redirect;
    EXPECT_EQ(run.err, "novark-cli: 標準出力に書き込めません (" + c.reason + ")\n")
        << c.args << " " << c.redirect;
  }
  // The conversion itself finished: only its report was lost.
  EXPECT_EQ(ReadFile(dir.file("again.csv")), converted);
}

}  // namespace
}  // namespace novark::cli

namespace novark::cli {
namespace {

// The business-office list: NOVARKJ.CSV beside the record file named as
// OUTPUT, each office's town romanized from that record file's areas; an
// office whose town the record file lacks (北三条西 here) is written without
// romaji and counted. The record file is not touched.
TEST(CliConvertOffices, ListIsConvertedBesideTheRecordFileWithTownsFromIt) {
  TempDir dir;
  const std::string record_file = dir.file("NOVARK2.CSV");
  ASSERT_EQ(Convert(Fixture("ken_all_sapporo.csv"), record_file).status, 0);
  const std::string records = ReadFile(record_file);
  Result run = Cli("convert --json '" + Fixture("jigyosyo_head.zip") + "' '" + record_file + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["output"], dir.file("NOVARKJ.CSV"));
  EXPECT_EQ(report["records"], 4);
  EXPECT_EQ(report["towns_missing"], 1);
  EXPECT_EQ(report["message"],
            "ZIPファイル(jigyosyo.zip)の中の事業所の個別郵便番号データ(JIGYOSYO.CSV)を"
            "事業所ファイルNOVARKJ.CSVに変換します\n変換修正完了\n"
            "総レコード数= 4 (ローマ字の町域なし 1)");
  const std::string offices = sjis::ToUtf8(ReadFile(dir.file("NOVARKJ.CSV")));
  const std::string expected_lines[] = {
      "01101,\"0608621\",\"(ｶﾌﾞ) ﾆﾎﾝｹｲｻﾞｲｼﾝﾌﾞﾝｼﾔ ｻﾂﾎﾟﾛｼｼﾔ\",\"株式会社　日本経済新聞社　札幌支社\","
      "\"北海道\",\"札幌市中央区\",\"北一条西\",\"６丁目１－２アーバンネット札幌ビル２Ｆ\","
      "\"札幌中央\",0,\"Kita 1-jo Nishi\","
      "\"6-1-2 Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8621\",1\r\n",
      "\"大通西\",\"５丁目地下鉄大通駅西側コンコース内\",\"札幌中央\",0,\"Odorinishi\","
      "\"Odorinishi 5-chome, Chuo-ku, Sapporo-shi, Hokkaido 060-8614\",1\r\n",
      "\"北四条西\",\"４丁目１番地\",\"札幌中央\",0,\"Kita 4-jo Nishi\","
      "\"4-1 Kita 4-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8554\",1\r\n",
      "\"北三条西\",\"３丁目１番地大同生命札幌ビル\",\"札幌中央\",0,\"\",\"\","
      "0\r\n\x1A\x1A\x1A\x1A",
  };
  std::size_t at = 0;
  for (const std::string& line : expected_lines) {
    const std::size_t found = offices.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\nin\n" << offices;
    if (found != std::string::npos) at = found + line.size();
  }
  EXPECT_TRUE(offices.starts_with(expected_lines[0]));
  EXPECT_TRUE(offices.ends_with(expected_lines[3]));
  EXPECT_EQ(ReadFile(record_file), records);
  EXPECT_TRUE(OtherFiles(dir, {"NOVARK2.CSV", "NOVARK2.date", "NOVARK2-changes.txt", "NOVARKJ.CSV"})
                  .empty());
}

// The business record file is written as the record file is, by the same
// code: what stands at NOVARKJ.CSV is refused or kept whole.
TEST(CliConvertOffices, BusinessFileIsKeptByEveryRefusedOrFailedRun) {
  TempDir dir;
  const std::string list = ReadFile(Fixture("jigyosyo_head.csv"));
  const std::string record_file = dir.file("NOVARK2.CSV");
  const std::string offices = dir.file("NOVARKJ.CSV");
  const std::string earlier = "an earlier business file";
  WriteFile(dir.file("list.csv"), list);
  // A list whose third line is no office's.
  WriteFile(dir.file("bad_line.csv"),
            list.substr(0, list.find('\n', list.find('\n') + 1) + 1) + "a,b,c\r\n");
  struct Case {
    std::string name;
    std::string input;
    std::function<void()> prepare;  // what stands at NOVARKJ.CSV
    std::string file;               // the file the message names
    std::string message;
  };
  const Case cases[] = {
      {"a failed run", dir.file("bad_line.csv"), [&] { WriteFile(offices, earlier); },
       dir.file("bad_line.csv"),
       "入力の3行目は事業所の郵便番号データの形ではありません\n変換を中止しました"},
      {"the input itself", offices,
       [&] {
         std::filesystem::remove(offices);
         ASSERT_EQ(::link(dir.file("list.csv").c_str(), offices.c_str()), 0);
       },
       offices, "指定ファイルは出力ファイルと同じファイルです\nKEN_ALL.CSVを指定してください"},
      {"a named pipe", Fixture("jigyosyo_head.csv"),
       [&] {
         std::filesystem::remove(offices);
         ASSERT_EQ(::mkfifo(offices.c_str(), 0600), 0);
       },
       offices,
       "指定フアイルがオ－プンできません\n"
       "出力先が通常のファイルではありません(名前付きパイプやデバイスなど)"},
  };
  for (const Case& c : cases) {
    c.prepare();
    const std::string before = std::filesystem::is_fifo(offices) ? "" : ReadFile(offices);
    Result run = Convert(c.input, record_file);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.err, "novark-cli: " + c.file + ": " + c.message + "\n") << c.name;
    if (!std::filesystem::is_fifo(offices)) {
      EXPECT_EQ(ReadFile(offices), before) << c.name;
    }
    EXPECT_TRUE(OtherFiles(dir, {"NOVARKJ.CSV", "bad_line.csv", "list.csv"}).empty()) << c.name;
  }
}

// A full disk, and a run ended half-way by a signal, keep the business file
// as they keep the record file: the same writer and the same handlers.
TEST(CliConvertOffices, FullDiskOrAStoppedRunKeepsTheBusinessFile) {
  TempDir dir;
  const std::string offices = dir.file("NOVARKJ.CSV");
  const std::string earlier = "an earlier business file";
  WriteFile(offices, earlier);
  Result full =
      Cli("convert '" + Fixture("jigyosyo_head.csv") + "' '" + dir.file("NOVARK2.CSV") + "'",
          "trap '' XFSZ; ulimit -f 1;");
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(full.err.starts_with("novark-cli: " + offices + ": 書き込みエラ－=")) << full.err;
  EXPECT_NE(full.err.find("(File too large)"), std::string::npos) << full.err;
  EXPECT_EQ(ReadFile(offices), earlier);
  EXPECT_TRUE(OtherFiles(dir, {"NOVARKJ.CSV"}).empty());

  // A list long enough to be stopped half-way (no record file beside it: no
  // town is looked up).
  const std::string list = ReadFile(Fixture("jigyosyo_head.csv"));
  std::string big;
  while (big.size() < (150u << 20)) big += list;
  WriteFile(dir.file("JIGYOSYO.CSV"), big);
  big.clear();
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::execl(NOVARK_CLI, NOVARK_CLI, "convert", dir.file("JIGYOSYO.CSV").c_str(),
              dir.file("NOVARK2.CSV").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::vector<std::string> leftovers;
    for (int i = 0; i < 2000; ++i) {
      leftovers = OtherFiles(dir, {"JIGYOSYO.CSV", "NOVARKJ.CSV"});
      std::error_code error;
      if (leftovers.size() == 1 &&
          std::filesystem::file_size(dir.file(leftovers[0]), error) > (1u << 20)) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_TRUE(leftovers[0].starts_with(".NOVARKJ.CSV.tmp-")) << leftovers[0];
    ::kill(child, signal_number);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be stopped";
    EXPECT_EQ(ReadFile(offices), earlier);
    EXPECT_TRUE(OtherFiles(dir, {"JIGYOSYO.CSV", "NOVARKJ.CSV"}).empty());
  }
}

}  // namespace
}  // namespace novark::cli
