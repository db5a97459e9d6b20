// What the converter's session tells its window beyond the messages of the
// run: where it stands after each step the user takes (the state the
// window's hint line follows; Execute is enabled in the ready state and in no
// other), which file a message is about, and the status line at Enter.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "converter/core/converter_session.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using State = ConverterState;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class StateWindow final : public ConverterWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view) override { ++messages; }
  void ShowFileMessage(std::string_view text, const std::string& path) override {
    ShowMessage(text);
    message_paths.push_back(path);
  }
  void SetStatusText(std::string_view text) override { status = sjis::ToUtf8(text); }
  void SetExecuteEnabled(bool enabled) override { execute_enabled = enabled; }
  std::string InputNameText() override { return edit_text; }
  void ShowState(ConverterState state) override { states.push_back(state); }

  std::vector<ConverterState> states;
  int messages = 0;
  std::vector<std::string> message_paths;  // of the messages about a file
  std::string status;
  bool execute_enabled = true;
  std::string edit_text;
};

enum class At { kNothing, kFolder, kNamedPipe };  // what stands at NOVARK2.CSV at start

enum class Do {
  kEnter,        // Enter on the name
  kExecute,      // a click on Execute
  kBlockOutput,  // a folder appears at NOVARK2.CSV
  kFreeOutput,   // and goes again
};

struct Step {
  Do action;
  const char* name;  // for kEnter
  std::vector<State> reported;
};

struct Case {
  const char* title;
  At at_output;
  std::vector<State> at_start;
  std::vector<Step> steps;
};

// clang-format off
const Case kCases[] = {
    {"EnterThenExecute", At::kNothing, {State::kNeedsInput},
     {{Do::kEnter, "KEN_ALL.CSV", {State::kReady}},
      {Do::kExecute, nullptr, {State::kRunning, State::kFinished}},
      {Do::kEnter, "KEN_ALL.CSV", {State::kReady}}}},
    {"RefusedNamesThenACorrectOne", At::kNothing, {State::kNeedsInput},
     {{Do::kEnter, "NO_SUCH.CSV", {State::kNameRefused}},
      {Do::kEnter, "folder", {State::kNameRefused}},
      {Do::kEnter, "NOVARK2.CSV", {State::kNameRefused}},  // the record file itself
      {Do::kEnter, "ken_all.zip", {State::kReady}},        // its notice is no refusal
      {Do::kEnter, "NO_SUCH.CSV", {State::kNameRefused}}}},
    {"FailedRunThenAgain", At::kNothing, {State::kNeedsInput},
     {{Do::kEnter, "long.csv", {State::kReady}},
      {Do::kExecute, nullptr, {State::kRunning, State::kFailed}},
      {Do::kExecute, nullptr, {}},  // nothing is open: nothing runs
      {Do::kEnter, "KEN_ALL.CSV", {State::kReady}},
      {Do::kExecute, nullptr, {State::kRunning, State::kFinished}}}},
    {"OutputBlockedBetweenEnterAndExecute", At::kNothing, {State::kNeedsInput},
     {{Do::kEnter, "KEN_ALL.CSV", {State::kReady}},
      {Do::kBlockOutput, nullptr, {}},
      {Do::kExecute, nullptr, {State::kOutputUnavailable}},
      {Do::kFreeOutput, nullptr, {}},
      {Do::kEnter, "KEN_ALL.CSV", {State::kReady}}}},
    // Without an output at start no name helps, accepted or refused.
    {"FolderAtTheOutput", At::kFolder, {State::kOutputUnavailable},
     {{Do::kEnter, "KEN_ALL.CSV", {State::kOutputUnavailable}},
      {Do::kEnter, "ken_all.zip", {State::kOutputUnavailable}},
      {Do::kEnter, "NO_SUCH.CSV", {State::kOutputUnavailable}},
      {Do::kExecute, nullptr, {}}}},
    {"NamedPipeAtTheOutput", At::kNamedPipe, {State::kOutputUnavailable},
     {{Do::kEnter, "KEN_ALL.CSV", {State::kOutputUnavailable}},
      {Do::kExecute, nullptr, {}}}},
};
// clang-format on

class ConverterStateTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConverterStateTest, EachStepReportsTheStateAndOnlyReadyEnablesExecute) {
  const Case& c = GetParam();
  TempDir dir;
  const std::string list = ReadFile(std::string(NOVARK_TEST_DATA) + "/ken_all_head.csv");
  WriteFile(dir.file("KEN_ALL.CSV"), list);
  std::filesystem::copy_file(std::string(NOVARK_TEST_DATA) + "/ken_all_head_stored.zip",
                             dir.file("ken_all.zip"));
  WriteFile(dir.file("long.csv"), list + "1," + std::string(1100, 'x') + "\n");
  std::filesystem::create_directory(dir.file("folder"));
  const std::string output = dir.file("NOVARK2.CSV");
  if (c.at_output == At::kFolder) std::filesystem::create_directory(output);
  if (c.at_output == At::kNamedPipe) {
    ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
  }

  StateWindow window;
  Converter converter{output};
  converter.FormCreate(window);
  EXPECT_EQ(window.states, c.at_start);
  EXPECT_FALSE(window.execute_enabled);

  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const State before = converter.state();
    window.states.clear();
    switch (step.action) {
      case Do::kEnter:
        window.edit_text = dir.file(step.name);
        converter.Edit1KeyDown(window, kEnterKey);
        break;
      case Do::kExecute:
        converter.Button1Click(window);
        break;
      case Do::kBlockOutput:
        std::filesystem::create_directory(output);
        break;
      case Do::kFreeOutput:
        std::filesystem::remove(output);
        break;
    }
    EXPECT_EQ(window.states, step.reported);
    const State now = step.reported.empty() ? before : step.reported.back();
    EXPECT_EQ(converter.state(), now);
    EXPECT_EQ(window.execute_enabled, now == State::kReady);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, ConverterStateTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(ConverterWindowTest, MessagesAboutAFileNameItAndEnterClearsTheStatusLine) {
  TempDir dir;
  const std::string list = ReadFile(std::string(NOVARK_TEST_DATA) + "/ken_all_head.csv");
  WriteFile(dir.file("My List.csv"), list);
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::copy_file(std::string(NOVARK_TEST_DATA) + "/ken_all_head_stored.zip",
                             dir.file("ken_all.zip"));
  StateWindow window;
  Converter converter{dir.file("NOVARK2.CSV")};
  converter.FormCreate(window);

  struct Step {
    std::string typed;
    std::vector<std::string> paths;  // of the messages about a file, so far
    const char* status;              // after Enter
  };
  const Step steps[] = {
      {"", {""}, ""},
      {dir.file("folder"), {"", dir.file("folder")}, ""},
      // Pasted: blanks, quotes and a line end go, a file:// URL is a path.
      {"  '" + dir.file("My List.csv") + "'\n", {"", dir.file("folder")}, ""},
      {"file://" + dir.file("My%20List.csv"), {"", dir.file("folder")}, ""},
      {dir.file("ken_all.zip"), {"", dir.file("folder")}, "ZIP内のKEN_ALL.CSVを読みます"},
      {dir.file("NOVARK2.CSV"), {"", dir.file("folder"), dir.file("NOVARK2.CSV")}, ""},
  };
  for (const Step& step : steps) {
    window.edit_text = step.typed;
    window.status = "総レコード数= 3";  // left by a run before
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.message_paths, step.paths) << step.typed;
    EXPECT_EQ(window.status, step.status) << step.typed;
    EXPECT_EQ(window.messages, static_cast<int>(step.paths.size())) << step.typed;
  }
  EXPECT_EQ(converter.InputFileName, dir.file("NOVARK2.CSV"));

  // The record file that cannot be written is named at start.
  StateWindow blocked_window;
  Converter blocked{dir.file("folder")};
  blocked.FormCreate(blocked_window);
  EXPECT_EQ(blocked_window.message_paths, std::vector<std::string>{dir.file("folder")});
}

}  // namespace
}  // namespace novark::converter
