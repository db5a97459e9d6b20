// FormCreate, FormClose and Button1Click.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::FakeViewerWindow;
using testing::U8;

// The window and the viewer are given values that differ from the expected ones first, so the
// checks at the end show that FormCreate sets the state itself and doesn't merely find it that
// way.
TEST(Startup, FormCreateGivesTheWindowItsStartState) {
  FakeViewerWindow window;
  ViewerState chosen;
  // A non-zero start value: the later check for 0 passes only if FormCreate resets the field that
  // came in with the state.
  chosen.SearchField = 17;
  Viewer viewer(window, chosen);
  window.Attach(&viewer);
  // One entry is left in the list so that finding it empty afterwards proves it was cleared.
  window.combo_items = {"left over"};
  ASSERT_TRUE(viewer.FormCreate(testing::ConvertLines(testing::TwoPrefectureLines())));

  const std::pair<Control, std::string_view> captions[] = {
      {Control::kForm1, texts::kFormCaption},
      {Control::kRadioButton1, texts::kRadioButton1Caption},
      {Control::kRadioButton2, texts::kRadioButton2Caption},
      {Control::kRadioButton3, texts::kRadioButton3Caption},
      {Control::kLabel1, texts::kLabel1Reading},
      {Control::kLabel11, texts::kLabel11Romaji},
      {Control::kLabel14, texts::kLabel14Caption},
      {Control::kLabel15, texts::kLabel15Caption},
      {Control::kLabel2, texts::kLabel2Caption},
      {Control::kLabel3, texts::kLabel3Caption},
      {Control::kLabel4, texts::kLabel4Caption},
      {Control::kLabel5, texts::kLabel5Caption},
      {Control::kButton1, texts::kButton1Caption},
      {Control::kButton2, texts::kButton2Caption},
      {Control::kButton3, texts::kButton3Caption},
      {Control::kButton4, texts::kButton4Caption},
      {Control::kButton5, texts::kButton5Caption},
      {Control::kLabel13, ""},
      {Control::kLabel6, ""},
      {Control::kLabel10, ""},
      {Control::kLabel12, ""},
  };
  for (const auto& [control, text] : captions) {
    // The lookup by index below would insert an empty caption for a control that was never given
    // one, and the four labels expected to be "" would then pass. Counting first tells "set to
    // empty" from "not set".
    ASSERT_TRUE(window.captions.count(control)) << static_cast<int>(control);
    EXPECT_EQ(U8(window.captions[control]), text) << static_cast<int>(control);
  }
  for (Control hidden :
       {Control::kLabel15, Control::kButton2, Control::kButton3, Control::kButton4}) {
    // A control without an entry makes at() throw, so a visibility that was never set fails the
    // test instead of reading as hidden.
    EXPECT_FALSE(window.visible.at(hidden)) << static_cast<int>(hidden);
  }
  for (Control shown : {Control::kMemo1, Control::kLabel13, Control::kLabel14, Control::kButton5,
                        Control::kComboBox1, Control::kEdit1}) {
    EXPECT_TRUE(window.visible.at(shown)) << static_cast<int>(shown);
  }
  EXPECT_TRUE(window.combo_items.empty());
  EXPECT_EQ(window.texts[Control::kComboBox1], "");
  EXPECT_EQ(viewer.SearchField, 0);
  EXPECT_EQ(viewer.RecordCount, 6);
  EXPECT_TRUE(window.messages.empty());
}

// Each path must make FormCreate return false with exactly one message and no caption set, so the
// file is tried before the window is filled in.
TEST(Startup, WithoutADataFileToReadOnlyTheMessageIsShown) {
  // A named pipe in its place is refused at once, not waited on.
  const std::string pipe = testing::TestDirectory() + "/pipe.csv";
  // Mode 0600 lets the owner read the pipe, so permissions are not what refuses it. Nothing opens
  // it for writing, so a plain blocking open for reading would hang the test here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // In order: a name with no file behind it, a directory, the pipe and a character device.
  // /dev/null reads as empty, yet an empty regular file opens with a count of 0 in the next test,
  // so the kind of file decides and not its content.
  const std::string not_readable[] = {testing::TestDirectory() + "/novark2.csv",
                                      testing::TestDirectory(), pipe, "/dev/null"};
  for (const std::string& path : not_readable) {
    // A new window for each path keeps the count of one message from including those of earlier
    // paths.
    FakeViewerWindow window;
    Viewer viewer(window);
    EXPECT_FALSE(viewer.FormCreate(path)) << path;
    ASSERT_EQ(window.messages.size(), 1u) << path;
    EXPECT_EQ(U8(window.messages[0]), texts::kDataFileOpenError) << path;
    EXPECT_TRUE(window.captions.empty()) << path;
  }
  // Where the program looked follows on lines of its own.
  FakeViewerWindow window;
  Viewer viewer(window);
  // The second argument is handed over as Shift-JIS and comes out after the error text and one
  // line break.
  EXPECT_FALSE(viewer.FormCreate(pipe, testing::Sj("次のフォルダを探しました:\n/a\n/b")));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(U8(window.messages[0]),
            "novark2.csv File Open Error\n次のフォルダを探しました:\n/a\n/b");
}

TEST(Startup, RecordCountIsTheNumberOfRecordLines) {
  struct Case {
    const char* name;
    std::string path;
    int count;
  };
  // A conversion of no lines counts 0, so the end mark is not taken for a record. In the third
  // case "3,c" has no line break and still counts, giving 3. In the last, reading stops at the
  // 0x1A: the "2" before it counts as the second line and "3,c" is never reached, giving 2.
  const Case cases[] = {
      {"an empty file", testing::WriteBytes(""), 0},
      {"a conversion of no lines", testing::ConvertLines({}), 0},
      {"a run cut off in its last line", testing::WriteBytes("1,a\r\n2,b\r\n3,c"), 3},
      {"a 0x1A inside", testing::WriteBytes("1,a\r\n2\x1a,b\r\n3,c\r\n"), 2},
  };
  for (const Case& c : cases) {
    FakeViewerWindow window;
    Viewer viewer(window);
    ASSERT_TRUE(viewer.FormCreate(c.path)) << c.name;
    EXPECT_EQ(viewer.RecordCount, c.count) << c.name;
  }
}

TEST(Startup, AFileWithoutItsEndMarkIsOpenedAndTheUserIsToldOnce) {
  const std::string whole =
      testing::ReadBytes(testing::ConvertLines(testing::TwoPrefectureLines()));
  struct Case {
    const char* name;
    std::string bytes;
    bool told;
  };
  // Dropping the last four bytes is enough to take the end mark away. An empty file has no mark
  // either, but it is opened without a message.
  const Case cases[] = {
      {"a finished conversion", whole, false},
      {"an empty file", "", false},
      {"a run cut off before its end mark", whole.substr(0, whole.size() - 4), true},
      {"a copy cut short in a line", whole.substr(0, whole.size() / 2), true},
  };
  for (const Case& c : cases) {
    testing::ViewerOnFile v(testing::WriteBytes(c.bytes));
    ASSERT_TRUE(v.opened) << c.name;
    ASSERT_EQ(v.window.messages.size(), c.told ? 1u : 0u) << c.name;
    if (c.told) {
      EXPECT_EQ(U8(v.window.messages[0]), texts::kDataFileIncomplete);
    }
    // It is searched all the same, and not told again.
    v.viewer.SplitSearchTerms("hotukaidou");
    EXPECT_EQ(v.viewer.FindByReading(16, 17), c.bytes.empty() ? -1 : 1) << c.name;
    v.viewer.Button3Click();
    // One message may come from opening and one from the failed search. The empty file gives 0 +
    // 1, the cut files 1 + 0 and the finished one 0 + 0; Button3Click adds none.
    EXPECT_EQ(v.window.messages.size(), (c.told ? 1u : 0u) + (c.bytes.empty() ? 1u : 0u));
  }
}

// Button1Click only has to ask the window to close, once. The file is released in FormClose, which
// the test calls itself as the second step.
TEST(Startup, FormCloseClosesTheFileAndButton1ClosesTheWindow) {
  FakeViewerWindow window;
  Viewer viewer(window);
  ASSERT_TRUE(viewer.FormCreate(testing::ConvertLines(testing::TwoPrefectureLines())));
  viewer.Button1Click();
  EXPECT_EQ(window.close_calls, 1);
  viewer.FormClose();
  EXPECT_FALSE(viewer.DataFile.is_open());
}

}  // namespace
}  // namespace novark::viewer
