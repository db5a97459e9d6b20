// novark-cli's command line as every command shares it: help, usage errors,
// and a reader that closes the pipe early.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/record_files.h"
#include "viewer/core/texts.h"

namespace novark::cli {
namespace {

const std::string& Fixture() {
  static const std::string path = testing::ConvertLines(testing::TwoPrefectureLines());
  return path;
}

TEST(CliCommandLine, HelpOfEveryCommandGoesToStdoutWithStatus0) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> shown;  // what the help must name
  };
  const std::vector<std::string> common = {"--json", "-h, --help"};
  const Case cases[] = {
      {{"--help"},
       {"  novark-cli convert ", "  novark-cli find --mode", "  novark-cli find --record R",
        "  novark-cli list --prefecture NAME", "  novark-cli code "}},
      {{"-h"}, {"  novark-cli convert "}},
      {{"convert", "--help"}, {"  novark-cli convert [--json] [INPUT [OUTPUT]]", "OUTPUT  "}},
      {{"find", "--help"},
       {"--mode romaji|kana", "--field prefecture|city|town|postal", "--record R", "--next N",
        "--previous N", "--data FILE", "TEXT  "}},
      {{"list", "-h"}, {"  novark-cli list ", "--prefecture NAME", "--data FILE"}},
      {{"code", "--help"}, {"  novark-cli code ", "POSTAL  ", "--data FILE"}},
      // Help is given however wrong the rest of the line is.
      {{"find", "--colour", "x", "y", "--help"}, {"  novark-cli find --mode"}},
      {{"convert", "a", "b", "c", "-h"}, {"  novark-cli convert "}},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    const std::string& name = c.args[0];
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_EQ(run.err, "") << name;
    EXPECT_TRUE(run.out.starts_with("使い方:\n  novark-cli ")) << run.out;
    std::vector<std::string> shown = c.shown;
    shown.insert(shown.end(), common.begin(), common.end());
    for (const std::string& text : shown) {
      EXPECT_NE(run.out.find(text), std::string::npos) << name << ": " << text << "\n" << run.out;
    }
  }
  // After "--" it is a TEXT like any other: searched, and not found.
  const CliRun run =
      RunCli({"find", "--data", Fixture(), "--mode", "romaji", "--field", "town", "--", "--help"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

TEST(CliCommandLine, UsageErrorsAreStatus2WithTheCommandsUsageOnStderr) {
  const std::vector<std::vector<std::string>> cases = {
      {"find", "--field", "city", "x"},
      {"find", "--mode", "kanji", "--field", "city", "x"},
      {"find", "--mode", "romaji", "--field", "ward", "x"},
      {"find", "--mode", "romaji", "--field", "city", "--next", "1", "--previous", "1", "x"},
      {"find", "--mode", "romaji", "--field", "city", "--next", "-1", "x"},
      {"find", "--mode", "romaji", "--field", "city", "--next", "x"},
      {"find", "--mode", "romaji", "--field", "city"},
      {"find", "--mode", "romaji", "--field", "city", ""},
      {"find", "--mode", "romaji", "--field", "city", "a", "b"},
      {"find", "--mode", "romaji", "--mode", "kana", "--field", "city", "x"},
      {"find", "--json=yes", "--mode", "romaji", "--field", "city", "x"},
      {"find", "--colour", "x"},
      {"list", "x"},
      {"list", "--prefecture", "東京", "x"},
      {"list", "--prefecture", "東京都"},
      {"list", "--prefecture", "東京都", "x", "--data"},
      {"code", "1540001", "1540002"},
      {"convert", "a", "b", "c"},
      {"convert", "--data", "x"},
  };
  for (const auto& args : cases) {
    CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_EQ(run.out, "") << args.back();
    EXPECT_TRUE(run.err.starts_with("novark-cli " + args[0] + ": ")) << run.err;
    EXPECT_NE(run.err.find("使い方:\n  novark-cli " + args[0] + " "), std::string::npos) << run.err;
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"lookup", "x"}}) {
    CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.starts_with("novark-cli: 不明なコマンド 'lookup'\n"), !args.empty());
    EXPECT_NE(run.err.find("  novark-cli find --record R"), std::string::npos) << run.err;
  }
}

// `novark-cli list … | head -1`: the reader had what it wanted. The command
// ends quietly with the status it would have had, and a conversion is not cut
// short by a report nobody reads.
TEST(CliCommandLine, AReaderThatClosesThePipeEndsItQuietly) {
  const std::string& real = testing::RealRecordFile();
  // Tokyo's wards list far more than a pipe holds, so writes fail after the
  // reader has gone.
  for (bool json : {false, true}) {
    std::vector<std::string> args = {"list", "--prefecture", "東京都", "--data", real, "区"};
    if (json) args.push_back("--json");
    const CliRun run = RunCliIntoClosedPipe(args, 4096);
    EXPECT_EQ(run.status, 0) << json;
    EXPECT_EQ(run.err, "") << json;
    EXPECT_EQ(run.out.size(), 4096u) << json;
  }
  CliRun run = RunCliIntoClosedPipe(
      {"find", "--data", Fixture(), "--mode", "romaji", "--field", "city", "setagaya"}, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // Nothing found stays a failure.
  run = RunCliIntoClosedPipe({"list", "--data", Fixture(), "--prefecture", "東京都", "博多"}, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "novark-cli: " + std::string(viewer::texts::kKanjiNotFound) + "\n");

  // The ZIP archive is named on stdout before the run: the run goes on.
  const std::string zip = std::string(NOVARK_TEST_DATA) + "/ken_all_head_stored.zip";
  const std::string piped = testing::TestDirectory() + "/piped.csv";
  run = RunCliIntoClosedPipe({"convert", zip, piped}, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string plain = testing::TestDirectory() + "/plain.csv";
  ASSERT_EQ(RunCli({"convert", zip, plain}).status, 0);
  EXPECT_EQ(testing::ReadBytes(piped), testing::ReadBytes(plain));
  run =
      RunCliIntoClosedPipe({"convert", "--json", testing::TestDirectory() + "/none.csv", piped}, 0);
  EXPECT_EQ(run.status, 1);
}

// Every start would pay for libzip's libraries (libcrypto, libbz2) if the
// program were linked with it: it is loaded by the first archive read
// instead, which the conversions of ken_all_head_stored.zip above read.
TEST(CliCommandLine, StartsWithoutTheZipLibrary) {
  std::FILE* readelf = ::popen(("readelf -d '" + std::string(NOVARK_CLI) + "'").c_str(), "r");
  ASSERT_NE(readelf, nullptr);
  std::string dynamic;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, readelf)) > 0;) {
    dynamic.append(buffer, got);
  }
  ASSERT_EQ(::pclose(readelf), 0);
  ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
  for (const char* library : {"libzip", "libcrypto", "libbz2"}) {
    EXPECT_EQ(dynamic.find(library), std::string::npos) << library << "\n" << dynamic;
  }
}

}  // namespace
}  // namespace novark::cli
