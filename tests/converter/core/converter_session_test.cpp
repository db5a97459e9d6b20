// The converter's handlers without a window: what start-up, Enter and Execute
// do to the files and to the window.
#include "converter/core/converter_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class FakeWindow final : public ConverterWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view text) override { messages.push_back(sjis::ToUtf8(text)); }
  void SetStatusText(std::string_view text) override { status = sjis::ToUtf8(text); }
  void SetExecuteEnabled(bool enabled) override { execute_enabled = enabled; }
  std::string InputNameText() override { return edit_text; }

  std::vector<std::string> messages;
  std::string status;
  bool execute_enabled = true;
  std::string edit_text = "KEN_ALL.CSV";
};

class ConverterSession : public ::testing::Test {
 protected:
  TempDir dir;
  FakeWindow window;
  Converter converter{dir.file("NOVARK2.CSV")};
};

TEST_F(ConverterSession, StartEmptiesTheOutputAndDisablesExecute) {
  WriteFile(dir.file("NOVARK2.CSV"), "an earlier conversion\r\n");
  converter.FormCreate(window);
  EXPECT_FALSE(window.execute_enabled);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(std::filesystem::exists(dir.file("NOVARK2.CSV")));
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), "");
}

TEST_F(ConverterSession, OutputThatCannotBeCreatedLeavesExecuteUnusable) {
  std::filesystem::create_directory(dir.file("NOVARK2.CSV"));  // not even root writes here
  WriteFile(dir.file("in.csv"), "a\n");
  converter.FormCreate(window);
  EXPECT_EQ(window.messages, std::vector<std::string>{"指定フアイルがオ－プンできません\n"});

  window.edit_text = dir.file("in.csv");
  converter.Edit1KeyDown(window, kEnterKey);
  EXPECT_FALSE(window.execute_enabled);
  converter.Button1Click(window);  // must not run without an output
  EXPECT_EQ(window.messages.size(), 1u);
}

TEST_F(ConverterSession, EnterOpensTheNamedInputAndExecuteConverts) {
  WriteFile(dir.file("KEN.CSV"), sjis::FromUtf8("a,b,c,\"ｱ\",\"\",\"\"\r\n"));  // Shift-JIS
  converter.FormCreate(window);
  window.edit_text = dir.file("KEN.CSV");
  converter.Edit1KeyDown(window, 'A');  // other keys open nothing
  EXPECT_FALSE(window.execute_enabled);
  converter.Edit1KeyDown(window, kEnterKey);
  EXPECT_TRUE(window.execute_enabled);
  EXPECT_EQ(converter.InputFileName, dir.file("KEN.CSV"));

  converter.Button1Click(window);
  EXPECT_EQ(window.messages, std::vector<std::string>{"変換修正完了"});
  EXPECT_EQ(window.status, "総レコード数= 1");
  EXPECT_FALSE(window.execute_enabled);  // both streams are closed after a run
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")).substr(0, 6), "a,b,c,");
}

TEST_F(ConverterSession, EnterWithAMissingOrEmptyNameShowsNotFoundAndDropsTheInput) {
  WriteFile(dir.file("KEN.CSV"), "a\n");
  converter.FormCreate(window);
  window.edit_text = dir.file("KEN.CSV");
  converter.Edit1KeyDown(window, kEnterKey);
  ASSERT_TRUE(window.execute_enabled);

  for (std::string name : {std::string(""), dir.file("missing.csv")}) {
    window.messages.clear();
    window.edit_text = name;
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.messages, std::vector<std::string>{"指定ファイルが見つかりません"}) << name;
    EXPECT_FALSE(window.execute_enabled) << name;
    EXPECT_FALSE(converter.InputFile.is_open()) << name;
  }
}

}  // namespace
}  // namespace novark::converter
