// novarkgen's window driven as a user drives it: keys into Edit1, clicks on
// Button1, each test in a fresh working directory, message boxes recorded.
#include <sys/stat.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/sjis.h"
#include "converter/app/form1.h"
#include "converter/app/hints.h"
#include "converter/core/convert.h"
#include "converter/core/text_stream.h"
#include "converter/core/texts.h"
#include "tests/converter/app/test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/message_boxes.h"

namespace novark::converter {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::FromUtf8;
using ::testing::IsEmpty;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// The first `count` lines of the real list, line ends included.
std::string RealListLines(int count) {
  std::string all = ReadFileBytes(NOVARK_REAL_LIST);
  std::size_t end = 0;
  // Each step looks from just past the last line end, so with count 2 the result ends after the
  // second '\n'. The list must hold at least count lines: after the last one find gives npos, npos
  // + 1 wraps to 0, and the search starts over from the top.
  for (int i = 0; i < count; ++i) end = all.find('\n', end) + 1;
  return all.substr(0, end);
}

QString Text(std::string_view utf8) {
  return FromUtf8(utf8);
}

QString RecordCountText(long long count) {
  return Text(texts::kRecordCountPrefix) + QString::number(count);
}

// Every input file that the process holds open, by name.
std::vector<fs::path> OpenFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    // A descriptor's link may name a pipe or a socket, which matches no path, or may be gone by
    // the time it is read. With the error code such a link is skipped instead of thrown.
    std::error_code error;
    fs::path target = fs::read_symlink(entry.path(), error);
    if (!error) files.push_back(target);
  }
  return files;
}

// Whether the process holds the file at `name` open.
bool IsOpen(const fs::path& name) {
  const std::vector<fs::path> open = OpenFiles();
  // The links in /proc hold absolute paths, so a relative name is joined to the working directory
  // before it is compared.
  return std::find(open.begin(), open.end(), fs::absolute(name)) != open.end();
}

// Swallows what a conversion would show, so that ConvertFile can run without a form and produce
// the reference output.
class NullWindow final : public ConversionWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
};

// Every test, and every parameter of a TEST_P, gets its own fixture object, so no case sees the
// files, boxes or open inputs of another. The tests may therefore use the same file names and
// count boxes from zero.
class ConverterFormTest : public ::testing::Test {
 protected:
  // Creates the form (FormCreate runs) and shows it.
  std::unique_ptr<TForm1> OpenForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    return form;
  }

  // Widgets are looked up by type and object name. A name that no child carries gives a null
  // pointer, so the tests of the "Folder", "Changes" and "Browse" widgets assert on the result
  // before they use it.
  static QLineEdit* Edit1(TForm1& form) { return form.findChild<QLineEdit*>("Edit1"); }
  static QPushButton* Button1(TForm1& form) { return form.findChild<QPushButton*>("Button1"); }
  static QLabel* Label(TForm1& form, const char* name) { return form.findChild<QLabel*>(name); }

  // setText replaces the whole text, so nothing of an earlier name is left. The key goes straight
  // to the edit box, whether or not it has the focus.
  static void EnterName(TForm1& form, const QString& name) {
    Edit1(form)->setText(name);
    QTest::keyClick(Edit1(form), Qt::Key_Return);
  }
  // The click returns once the button's handler has, so the run and its message box are over when
  // the next line of a test checks them. On a disabled button it has no effect.
  static void ClickExecute(TForm1& form) { QTest::mouseClick(Button1(form), Qt::LeftButton); }

  // Members are built in this order and torn down in reverse, so the application is there before
  // any widget is made and the working directory outlasts the box recorder. A form is a local of
  // the test body and goes before all of them.
  qt_support::GuardedApplication& application_ = testing::TestApplication();
  testing::TempWorkingDirectory directory_;
  novark::testing::MessageBoxes boxes_;
};

TEST_F(ConverterFormTest, StartLeavesTheRecordFileAsItWasAndWaitsForAnInput) {
  WriteFileBytes("NOVARK2.CSV", "a finished file\r\n\x1A\x1A\x1A\x1A");
  auto form = OpenForm();

  // Equality inside EXPECT_TRUE reports a mismatch without printing both contents, which matters
  // where the same pattern compares whole record files.
  EXPECT_TRUE(ReadFileBytes("NOVARK2.CSV") == "a finished file\r\n\x1A\x1A\x1A\x1A");
  EXPECT_THAT(boxes_.texts(), IsEmpty());
  EXPECT_FALSE(Button1(*form)->isEnabled());
  EXPECT_EQ(Edit1(*form)->text(), Text(texts::kEdit1Text));
  EXPECT_EQ(Label(*form, "Label1")->text(), QString());

  EXPECT_EQ(form->windowTitle(), Text(texts::kFormCaption));
  EXPECT_EQ(Label(*form, "Label2")->text(), Text(texts::kLabel2Caption));
  EXPECT_EQ(Label(*form, "Label3")->text(), Text(texts::kLabel3Caption));
  EXPECT_EQ(Button1(*form)->text(), Text(texts::kButton1Caption));
  EXPECT_EQ(Edit1(*form)->toolTip(), Text(texts::kEdit1Hint));
  EXPECT_EQ(form->size(), QSize(236, 150));
  EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the dialog frame is fixed-size";
  // The Windows font name resolves to an installed Japanese font.
  EXPECT_EQ(QFontInfo(Edit1(*form)->font()).family(), "IPAPGothic");
  EXPECT_EQ(QFontInfo(Edit1(*form)->font()).pixelSize(), 12);
}

TEST_F(ConverterFormTest, EnterAndExecuteOnTheRealListWriteWhatTheCoreConverterWrites) {
  fs::copy_file(NOVARK_REAL_LIST, "KEN_ALL.CSV");
  auto form = OpenForm();

  QTest::keyClick(Edit1(*form), Qt::Key_Return);  // the name as the form shows it
  EXPECT_TRUE(Button1(*form)->isEnabled());
  EXPECT_THAT(boxes_.texts(), IsEmpty());

  ClickExecute(*form);
  EXPECT_THAT(boxes_.texts(), ElementsAre(Text(texts::kConversionDone)));
  // A box shown once the form exists has the form as its parent, unlike the error box that comes
  // up while the form is still being built.
  EXPECT_EQ(boxes_.shown()[0].parent, form.get());
  QLabel* label1 = Label(*form, "Label1");
  EXPECT_EQ(label1->text(), RecordCountText(124825));
  EXPECT_FALSE(Button1(*form)->isEnabled()) << "the run has closed both streams";

  // The reference is made by running ConvertFile directly on the same list, so the test compares
  // the form's output with the core's and not with a stored file.
  TextReader input(OpenFileSource("KEN_ALL.CSV"));
  TextWriter output(OpenFileSink("expected.csv"));
  NullWindow window;
  // An assertion, because after an incomplete run the comparison below would say nothing about the
  // form. The writer is still in scope when the files are compared, so ConvertFile must have
  // written everything out by the time it returns.
  ASSERT_EQ(ConvertFile(input, output, window).records, 124825);
  EXPECT_TRUE(ReadFileBytes("NOVARK2.CSV") == ReadFileBytes("expected.csv"));

  // Every caption, the record count included, is shown in full inside the form.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    // The loop takes in every label, so a label added to the form has to fit too. The trace gives
    // the object name of the one that fails.
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(label->height(), label->fontMetrics().height());
    EXPECT_TRUE(form->rect().contains(label->geometry()));
  }
}

// One key sent to an edit box that still holds its starting text. The flag `opens` decides three
// checks: whether Execute is enabled, whether the input is held open, and whether returnPressed
// came once or not at all.
struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool opens;
  const char* text_after;  // Edit1's text once the edit box has had the key
};

class ConverterFormKeyTest : public ConverterFormTest,
                             public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ConverterFormKeyTest, OnlyEnterOpensTheInputAndTheEditBoxStillGetsTheKey) {
  const KeyCase& key = GetParam();
  // The file that the starting text names has to exist and begin like the real list. Otherwise
  // Enter would bring up a box and leave Execute disabled.
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));
  auto form = OpenForm();
  // QLineEdit emits this signal itself when it handles Enter, so one emission shows that the form
  // acted on the key without swallowing it.
  QSignalSpy return_pressed(Edit1(*form), &QLineEdit::returnPressed);

  QTest::keyClick(Edit1(*form), key.key, key.modifiers);

  EXPECT_EQ(Button1(*form)->isEnabled(), key.opens);
  EXPECT_EQ(IsOpen("KEN_ALL.CSV"), key.opens);
  EXPECT_THAT(boxes_.texts(), IsEmpty());
  EXPECT_EQ(Edit1(*form)->text(), QString(key.text_after));
  EXPECT_EQ(return_pressed.count(), key.opens ? 1 : 0) << "Enter reaches the edit box too";
}

// Ctrl+M is here because it is the ASCII carriage return, yet it must not count as Enter. The
// cursor stands at the end of the starting text, so the letter gives "KEN_ALL.CSVa" and Backspace
// gives "KEN_ALL.CS". The name function builds the test names, so the names must be unique and
// hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConverterFormKeyTest,
    ::testing::Values(
        KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, true, "KEN_ALL.CSV"},
        KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true, "KEN_ALL.CSV"},
        KeyCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, true, "KEN_ALL.CSV"},
        KeyCase{"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, true, "KEN_ALL.CSV"},
        KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, false, "KEN_ALL.CSVa"},
        KeyCase{"ShiftLeft", Qt::Key_Left, Qt::ShiftModifier, false, "KEN_ALL.CSV"},
        KeyCase{"CtrlM", Qt::Key_M, Qt::ControlModifier, false, "KEN_ALL.CSV"},
        KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, false, "KEN_ALL.CS"},
        KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, false, "KEN_ALL.CSV"}),
    [](const auto& info) { return std::string(info.param.name); });

// `name` becomes part of the test's name and may hold letters, digits and underscores alone;
// `typed` is free of that rule and may be empty.
struct NameCase {
  const char* name;
  const char* typed;  // Edit1's text, UTF-8
};

class ConverterFormMissingInputTest : public ConverterFormTest,
                                      public ::testing::WithParamInterface<NameCase> {};

TEST_P(ConverterFormMissingInputTest, ShowsNotFoundAndLeavesNoRunPossibleUntilCorrected) {
  const QString bad_name = QString::fromUtf8(GetParam().typed);
  // The message names the file it looked for, with its folder.
  const QString not_found =
      Text(texts::kInputNotFound) + "\n" + testing::InWorkingDirectory(bad_name);
  // The good file is there from the start, so a refusal comes from the name typed and not from an
  // empty folder.
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));
  auto form = OpenForm();

  EnterName(*form, bad_name);  // Execute was disabled, and stays so
  EXPECT_THAT(boxes_.texts(), ElementsAre(not_found));
  EXPECT_FALSE(Button1(*form)->isEnabled());

  // The second refusal has to happen while an input is open. If the old input stayed open, Execute
  // would convert a file other than the one named in the box.
  EnterName(*form, "KEN_ALL.CSV");
  ASSERT_TRUE(Button1(*form)->isEnabled());
  EnterName(*form, bad_name);  // no input is open any more
  EXPECT_THAT(boxes_.texts(), ElementsAre(not_found, not_found));
  EXPECT_FALSE(Button1(*form)->isEnabled());
  EXPECT_FALSE(IsOpen("KEN_ALL.CSV"));

  EnterName(*form, "KEN_ALL.CSV");  // the user corrects the name
  EXPECT_TRUE(Button1(*form)->isEnabled());
  // These are the two boxes of the refused names; accepting the corrected name adds none.
  EXPECT_EQ(boxes_.shown().size(), 2u);
}

// Since KEN_ALL.CSV exists in each case, OtherLetterCase shows that a name differing just in
// letter case is not matched, and MissingDirectory that a right file name does not help in a wrong
// folder.
INSTANTIATE_TEST_SUITE_P(Names, ConverterFormMissingInputTest,
                         ::testing::Values(NameCase{"Empty", ""},
                                           NameCase{"Missing", "NO_SUCH.CSV"},
                                           NameCase{"MissingDirectory", "no_dir/KEN_ALL.CSV"},
                                           NameCase{"OtherLetterCase", "ken_all.csv"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both texts may hold "@", because the test folder is not known until the test runs; the test
// fills it in before typing and before comparing.
struct PastedCase {
  const char* name;
  const char* pasted;  // Edit1's text, UTF-8; "@" stands for the working folder
  const char* shown;   // the box after Enter
};

class ConverterFormPastedNameTest : public ConverterFormTest,
                                    public ::testing::WithParamInterface<PastedCase> {};

TEST_P(ConverterFormPastedNameTest, EnterOpensTheNameWithoutWhatPastingBroughtAlong) {
  // The blank inside the folder's name must survive: cleaning the ends of a pasted name may not
  // touch blanks within it.
  fs::create_directory("My Lists");
  WriteFileBytes("My Lists/KEN_ALL.CSV", RealListLines(2));
  const QString here = QDir::currentPath();
  auto with_folder = [&](const char* text) { return QString::fromUtf8(text).replace("@", here); };
  auto form = OpenForm();

  EnterName(*form, with_folder(GetParam().pasted));
  EXPECT_THAT(boxes_.texts(), IsEmpty());
  EXPECT_TRUE(Button1(*form)->isEnabled());
  // The edit box must show the cleaned name too, so that what the user sees is the name that was
  // opened.
  EXPECT_EQ(Edit1(*form)->text(), with_folder(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ConverterFormPastedNameTest,
    ::testing::Values(
        PastedCase{"BlanksAndLineEnd", "  My Lists/KEN_ALL.CSV\n", "My Lists/KEN_ALL.CSV"},
        PastedCase{"FullWidthBlank", "　My Lists/KEN_ALL.CSV", "My Lists/KEN_ALL.CSV"},
        PastedCase{"Quoted", "'@/My Lists/KEN_ALL.CSV'", "@/My Lists/KEN_ALL.CSV"},
        PastedCase{"DoubleQuotedWithLineEnd", "\"My Lists/KEN_ALL.CSV\"\r\n",
                   "My Lists/KEN_ALL.CSV"},
        PastedCase{"FileUrl", "file://@/My%20Lists/KEN_ALL.CSV", "@/My Lists/KEN_ALL.CSV"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterFormTest, ShowsItsWorkingFolderWhole) {
  auto form = OpenForm();
  auto* folder = Label(*form, "Folder");
  ASSERT_NE(folder, nullptr);
  // The label may shorten a long path, so the tool tip has to carry it uncut.
  EXPECT_EQ(folder->toolTip(), QDir::currentPath());
  EXPECT_TRUE(folder->text().startsWith("フォルダ=")) << folder->text().toStdString();
  // Middle elided: the folder's own name is always seen.
  EXPECT_TRUE(folder->text().endsWith(QFileInfo(QDir::currentPath()).fileName()));
  EXPECT_TRUE(form->rect().contains(folder->geometry()));
  // Between Label3's line of text and the box.
  QLabel* label3 = Label(*form, "Label3");
  EXPECT_GT(folder->y(), label3->y() + label3->fontMetrics().ascent());
  EXPECT_GE(folder->y() + folder->fontMetrics().height(), folder->y() + folder->height());
  EXPECT_LE(folder->geometry().bottom(), Edit1(*form)->y());
  // text() is the string after eliding, so its measured width must fit the label; a path that was
  // merely cut off at the edge would fail here.
  EXPECT_LE(folder->fontMetrics().horizontalAdvance(folder->text()), folder->width());
}

TEST_F(ConverterFormTest, BrowseChoosesTheInputAndOpensItAsEnterDoes) {
  fs::create_directory("lists");
  WriteFileBytes("lists/KEN_ALL.CSV", RealListLines(2));
  auto form = OpenForm();
  Edit1(*form)->setText("lists/none.csv");  // the chooser starts beside the name
  QString started_in;
  // The click on Browse blocks while the chooser is open. A repeating timer, served by the
  // chooser's own event loop, therefore plays the user from inside it.
  QTimer chooser;
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // The timer may fire before the chooser is up; it then does nothing and tries again 10 ms
    // later. A modal window of another type fails the cast and is left alone.
    if (dialog == nullptr || !dialog->isVisible()) return;
    started_in = dialog->directory().absolutePath();
    dialog->selectFile(QDir::current().absoluteFilePath("lists/KEN_ALL.CSV"));
    // accept is a protected slot of QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  // This has to come before the click, which does not return until the chooser is closed.
  chooser.start(10);
  auto* browse = form->findChild<QPushButton*>("Browse");
  ASSERT_NE(browse, nullptr);
  QTest::mouseClick(browse, Qt::LeftButton);
  chooser.stop();

  // started_in stays empty if no chooser came up, and the comparison then fails.
  EXPECT_EQ(started_in, testing::InWorkingDirectory("lists"));
  EXPECT_EQ(Edit1(*form)->text(), testing::InWorkingDirectory("lists/KEN_ALL.CSV"));
  EXPECT_TRUE(Button1(*form)->isEnabled());
  EXPECT_THAT(boxes_.texts(), IsEmpty());
  EXPECT_TRUE(form->rect().contains(browse->geometry()));
  EXPECT_GE(browse->width(), browse->fontMetrics().horizontalAdvance(browse->text()) + 4);
}

TEST_F(ConverterFormTest, FileDroppedOnTheWindowOrTheBoxIsOpened) {
  WriteFileBytes("dropped.csv", RealListLines(2));
  auto form = OpenForm();
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(testing::InWorkingDirectory("dropped.csv"))});
  QMimeData two_files;
  two_files.setUrls({QUrl::fromLocalFile("/a.csv"), QUrl::fromLocalFile("/b.csv")});

  // The edit box is a child widget, and QLineEdit has drop handling of its own, so it is tried
  // separately from the window around it.
  for (QWidget* target : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(Edit1(*form))}) {
    SCOPED_TRACE(target->objectName().toStdString());
    // Resetting the name keeps the second round from passing on the text that the first one left
    // behind.
    Edit1(*form)->setText("KEN_ALL.CSV");
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &two_files, Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(target, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "two files: which one?";

    // The events go straight to the target without a real drag. As in a real one, the drop comes
    // after an enter event that was accepted.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(Edit1(*form)->text(), testing::InWorkingDirectory("dropped.csv"));
    EXPECT_TRUE(Button1(*form)->isEnabled());
  }
  EXPECT_THAT(boxes_.texts(), IsEmpty());
}

TEST_F(ConverterFormTest, StatusLineNamesTheEditionAndForgetsTheLastCountAtEnter) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(3));
  fs::copy_file(NOVARK_TEST_DATA "/ken_all_head_stored.zip", "ken_all.zip");
  auto form = OpenForm();
  QLabel* label1 = Label(*form, "Label1");
  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  ClickExecute(*form);
  ASSERT_EQ(label1->text(), RecordCountText(3));
  // This is the place of a record count. The longer ZIP text may need another one to fit, so the
  // end of the test checks that the label comes back here.
  EXPECT_EQ(label1->pos(), QPoint(56, 112));

  EnterName(*form, "ken_all.zip");
  // The archive lies beside a KEN_ALL.CSV with the same name as its member, so the status line has
  // to say which of the two is about to be read.
  EXPECT_EQ(label1->text(), "ZIP内のKEN_ALL.CSVを読みます");
  EXPECT_TRUE(form->rect().contains(label1->geometry()));
  EXPECT_GE(label1->width(), label1->sizeHint().width());
  EXPECT_THAT(boxes_.texts(), ElementsAre(Text(texts::kConversionDone))) << "no box for it";
  EXPECT_TRUE(Button1(*form)->isEnabled());

  EnterName(*form, "KEN_ALL.CSV");
  // A plain list has no such text, so the line must become empty: neither the ZIP text nor the
  // count of the earlier run may stay.
  EXPECT_EQ(label1->text(), "");
  ClickExecute(*form);
  EXPECT_EQ(label1->text(), RecordCountText(3));
  EXPECT_EQ(label1->pos(), QPoint(56, 112));
}

TEST_F(ConverterFormTest, UnwritableOutputShowsOpenErrorBeforeTheWindowAndNoRunCanStart) {
  fs::create_directory("NOVARK2.CSV");  // no file can be created there, not even by root
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));

  // Built without OpenForm, which would also show the form. The error must come up during
  // construction, while no window is visible that could be its parent.
  auto form = std::make_unique<TForm1>();
  // The system's reason follows the message's first line, the file below.
  ASSERT_THAT(boxes_.texts(),
              ElementsAre(Text("指定フアイルがオ－プンできません (Is a directory)\n") +
                          testing::InWorkingDirectory("NOVARK2.CSV")));
  EXPECT_FALSE(boxes_.shown()[0].other_window_visible);
  EXPECT_EQ(boxes_.shown()[0].parent, nullptr);

  form->show();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(Button1(*form)->isEnabled());
  // The input named in the box exists and is a proper list, so the missing output alone keeps
  // Execute disabled.
  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  EXPECT_FALSE(Button1(*form)->isEnabled()) << "an input alone cannot run";
  // Still the one box from construction: Enter does not report the output again.
  EXPECT_EQ(boxes_.shown().size(), 1u);
  EXPECT_TRUE(fs::is_directory("NOVARK2.CSV"));
}

TEST_F(ConverterFormTest, LaterEnterReplacesTheInputAndClosesTheOldOne) {
  WriteFileBytes("one.csv", RealListLines(1));
  WriteFileBytes("三行.csv", RealListLines(3));  // names are UTF-8 paths
  // The links in /proc give resolved paths, so the file is compared by its canonical path, which
  // can be taken only once the file exists.
  const fs::path one = fs::canonical("one.csv");
  auto form = OpenForm();

  EnterName(*form, "one.csv");
  EXPECT_THAT(OpenFiles(), ::testing::Contains(one));
  EnterName(*form, QString::fromUtf8("三行.csv"));
  // Opening the next input must let go of the last one, or each Enter would leave one more file
  // open.
  EXPECT_THAT(OpenFiles(), ::testing::Not(::testing::Contains(one)));

  ClickExecute(*form);
  // Three records, not one, show that the run read the input opened last.
  EXPECT_EQ(Label(*form, "Label1")->text(), RecordCountText(3));
}

// A form that looks at the cursor whenever the run reports progress.
class CursorProbeForm : public TForm1 {
 public:
  // Called from within the run. Without an override cursor the pointer is null and an arrow is
  // noted, so the list gets one entry for each call either way.
  void ShowProgress(std::int64_t, std::uint64_t) override {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    shapes.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
  }
  std::vector<Qt::CursorShape> shapes;
};

TEST_F(ConverterFormTest, RunShowsTheWaitCursorUntilItsMessageAndRunsAgainAfterEnter) {
  constexpr int kLines = 20000;  // enough for the run to report progress twice
  WriteFileBytes("KEN_ALL.CSV", RealListLines(kLines));
  CursorProbeForm form;
  form.show();
  QTest::keyClick(Edit1(form), Qt::Key_Return);

  ClickExecute(form);
  // Two entries stand for two progress reports, both under the wait cursor. Their number follows
  // from kLines, so another line count may need another list here.
  EXPECT_THAT(form.shapes, ElementsAre(Qt::WaitCursor, Qt::WaitCursor));
  ASSERT_THAT(boxes_.texts(), ElementsAre(Text(texts::kConversionDone)));
  // The user has to answer the box, so the wait cursor must be gone before it appears and not just
  // after it closes.
  EXPECT_FALSE(boxes_.shown()[0].busy_cursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Label(form, "Label1")->text(), RecordCountText(kLines));

  // The run closed the input: Execute waits for a new Enter, and the second
  // run writes the record file again.
  EXPECT_FALSE(Button1(form)->isEnabled());
  std::string first = ReadFileBytes("NOVARK2.CSV");
  QTest::keyClick(Edit1(form), Qt::Key_Return);
  ASSERT_TRUE(Button1(form)->isEnabled());
  ClickExecute(form);
  EXPECT_THAT(boxes_.texts(),
              ElementsAre(Text(texts::kConversionDone), Text(texts::kConversionDone)));
  // The second run found the first one's record file in place and still had to write the same
  // bytes from the same input.
  EXPECT_TRUE(ReadFileBytes("NOVARK2.CSV") == first);
}

TEST_F(ConverterFormTest, WriteFailureNamesTheLineRestoresTheCursorAndKeepsTheStatus) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(3));
  auto form = OpenForm();
  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  ASSERT_TRUE(Button1(*form)->isEnabled());

  {
    // The limit ends with this block, so it covers the run and nothing after it.
    novark::testing::FileSizeLimit full_disk(100);  // the first record line does not fit
    ClickExecute(*form);
  }
  // The window shows the system's reason too.
  ASSERT_THAT(boxes_.texts(), ElementsAre(Text(texts::kWriteErrorPrefix) + "1" +
                                          Text(texts::kWriteErrorSuffix) + " (File too large)"));
  EXPECT_FALSE(boxes_.shown()[0].busy_cursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Label(*form, "Label1")->text(), QString());
  // A failed run needs a new Enter before the next try, just as a finished one does.
  EXPECT_FALSE(Button1(*form)->isEnabled());
}

// Both Enter keys are covered because Qt reports them as different keys, Key_Return and Key_Enter,
// and the keypad one with a modifier.
struct EnterKeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

class ConverterFormEnterOnButtonTest : public ConverterFormTest,
                                       public ::testing::WithParamInterface<EnterKeyCase> {};

TEST_P(ConverterFormEnterOnButtonTest, EnterOnTheFocusedExecuteButtonRunsTheConversion) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));
  auto form = OpenForm();
  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  ASSERT_TRUE(Button1(*form)->isEnabled());

  // Enter acts by focus in this window: in the edit box it opens the input, on the button it
  // starts the run. A focused QPushButton answers Enter by itself only when it is an auto-default
  // button.
  Button1(*form)->setFocus(Qt::TabFocusReason);  // Tab from the edit box
  QTest::keyClick(Button1(*form), GetParam().key, GetParam().modifiers);
  EXPECT_THAT(boxes_.texts(), ElementsAre(Text(texts::kConversionDone)));
  EXPECT_EQ(Label(*form, "Label1")->text(), RecordCountText(2));
}

INSTANTIATE_TEST_SUITE_P(Keys, ConverterFormEnterOnButtonTest,
                         ::testing::Values(EnterKeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                           EnterKeyCase{"KeypadEnter", Qt::Key_Enter,
                                                        Qt::KeypadModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hint below the status line, checked to show whole inside the form.
QString HintShown(QWidget& form) {
  QLabel* hint = form.findChild<QLabel*>("Hint");
  // This text equals no expected hint, so a missing label fails the caller's comparison instead of
  // crashing on a null pointer.
  if (hint == nullptr) return "(no hint label)";
  // These checks record their failures on the running test and go on, so a text is returned in any
  // case. The ASSERT macros cannot be used in a function that returns a value.
  EXPECT_TRUE(hint->isVisible());
  EXPECT_GE(hint->width(), hint->sizeHint().width());
  EXPECT_GE(hint->height(), hint->sizeHint().height());
  EXPECT_TRUE(form.rect().contains(hint->geometry())) << hint->text().toStdString();
  EXPECT_FALSE(hint->geometry().intersects(form.findChild<QLabel*>("Label1")->geometry()));
  return hint->text();
}

// A form that notes its hint whenever the run reports progress.
class HintProbeForm : public TForm1 {
 public:
  void ShowProgress(std::int64_t, std::uint64_t) override {
    // The first hint seen is kept, so the form must have changed it by the first progress report.
    // The text stays empty if the run reports nothing.
    if (during_run.isEmpty()) during_run = HintShown(*this);
  }
  QString during_run;
};

// Closed (a close event from the window system) at the run's first progress
// call, as it repaints.
class ClosedDuringRunForm : public TForm1 {
 public:
  void ShowProgress(std::int64_t lines, std::uint64_t bytes) override {
    // The event is posted, not sent, so it waits in the queue until the window handles events, as
    // a close by the user would. Posting comes before the base call, so the close is already
    // waiting when the window is updated. Qt takes ownership of a posted event and deletes it,
    // hence the plain new.
    if (progress_calls++ == 0) QCoreApplication::postEvent(this, new QCloseEvent);
    TForm1::ShowProgress(lines, bytes);
  }
  int progress_calls = 0;
};

TEST_F(ConverterFormTest, ClosingTheWindowDuringARunStopsItAndLeavesNoTemporaryFile) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(20000));  // a few progress calls
  // Bytes that no run over the list would give, so any replacement by the stopped run would show.
  WriteFileBytes("NOVARK2.CSV", "a finished file\r\n\x1A\x1A\x1A\x1A");
  ClosedDuringRunForm form;
  form.show();
  EnterName(form, "KEN_ALL.CSV");
  ASSERT_TRUE(Button1(form)->isEnabled());
  ClickExecute(form);
  // The cursor test gets two reports from the same 20000 lines, so a count of one means that the
  // run stopped early and did not simply finish.
  EXPECT_EQ(form.progress_calls, 1) << "the run went on after the close";
  EXPECT_THAT(boxes_.texts(), IsEmpty());
  EXPECT_TRUE(ReadFileBytes("NOVARK2.CSV") == "a finished file\r\n\x1A\x1A\x1A\x1A");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared. The comparison is exact: any extra file left by the run fails it.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"KEN_ALL.CSV", "NOVARK2.CSV"}));
}

// What stands in the working folder before the form opens.
enum class Folder {
  kList,                   // KEN_ALL.CSV (20000 lines of the real list), ken_all.zip
  kListAndFolderOutput,    // the same, and a folder at NOVARK2.CSV
  kListAndNamedPipeOutput  // the same, and a named pipe at NOVARK2.CSV
};

struct HintCase {
  const char* title;
  // For kRunning this is a state passed through, since the run is over when the click returns; for
  // the others it is the state after the last step.
  ConverterState state;  // the state the steps leave the converter in
  Folder folder;
  // Names entered, in order; "!" clicks 実行 instead, "!full" clicks it on a
  // disk that takes no more than 100 bytes.
  std::vector<const char*> steps;
  const char* hint;  // the hint in that state (during the run for kRunning)
};

class ConverterFormHintTest : public ConverterFormTest,
                              public ::testing::WithParamInterface<HintCase> {};

TEST_P(ConverterFormHintTest, HintFollowsTheConvertersState) {
  const HintCase& c = GetParam();
  WriteFileBytes("KEN_ALL.CSV", RealListLines(20000));  // a run reports progress
  fs::copy_file(NOVARK_TEST_DATA "/ken_all_head_stored.zip", "ken_all.zip");
  if (c.folder == Folder::kListAndFolderOutput) fs::create_directory("NOVARK2.CSV");
  if (c.folder == Folder::kListAndNamedPipeOutput) {
    // Opening a named pipe for writing normally waits until someone reads from it, so a form that
    // simply opened its output would hang here instead of reporting kOutputUnavailable.
    ASSERT_EQ(::mkfifo("NOVARK2.CSV", 0600), 0);
  }
  HintProbeForm form;
  form.show();
  // Copying each step into a std::string makes the comparisons below compare text; on the const
  // char* itself they would compare addresses.
  for (const std::string step : c.steps) {
    if (step == "!") {
      ClickExecute(form);
    } else if (step == "!full") {
      // The limit lives until the end of this branch, so later steps could write freely again.
      novark::testing::FileSizeLimit full_disk(100);
      ClickExecute(form);
    } else {
      EnterName(form, QString::fromStdString(step));
    }
  }
  // The hint of a run cannot be read afterwards, so it comes from what the probe noted during the
  // run.
  const QString shown = c.state == ConverterState::kRunning ? form.during_run : HintShown(form);
  EXPECT_EQ(shown, QString::fromUtf8(c.hint));
  // The button is tied to the state: enabled in kReady and in no other. For kRunning it is looked
  // at after the run, when it is disabled as well.
  EXPECT_EQ(Button1(form)->isEnabled(), c.state == ConverterState::kReady);
}

using State = ConverterState;
// clang-format off
INSTANTIATE_TEST_SUITE_P(States, ConverterFormHintTest, ::testing::Values(
    HintCase{"NeedsInput", State::kNeedsInput, Folder::kList, {},
             "ファイル名を確かめてEnterキーを\n押すと実行ボタンが使えます"},
    HintCase{"NameRefused", State::kNameRefused, Folder::kList, {"NO_SUCH.CSV"},
             "ファイル名を直してEnterキーを\n押してください"},
    HintCase{"OutputUnavailable", State::kOutputUnavailable, Folder::kListAndFolderOutput, {},
             "NOVARK2.CSVを作れません\n書き込めるフォルダで起動してください"},
    HintCase{"Ready", State::kReady, Folder::kList, {"NO_SUCH.CSV", "KEN_ALL.CSV"},
             "実行ボタンを押すと変換を始めます"},
    HintCase{"Running", State::kRunning, Folder::kList, {"KEN_ALL.CSV", "!"},
             "変換しています\nしばらくお待ちください"},
    HintCase{"Finished", State::kFinished, Folder::kList, {"KEN_ALL.CSV", "!"},
             "もう一度変換するときは\nEnterキーを押してください"},
    HintCase{"Failed", State::kFailed, Folder::kList, {"KEN_ALL.CSV", "!full"},
             "変換できませんでした\nEnterキーでやり直せます"},
    // However the names go, nothing can run without an output.
    HintCase{"NamedPipeAtTheOutputThenTheList", State::kOutputUnavailable,
             Folder::kListAndNamedPipeOutput, {"KEN_ALL.CSV"},
             "NOVARK2.CSVを作れません\n書き込めるフォルダで起動してください"},
    HintCase{"FolderAtTheOutputThenAZipAccepted", State::kOutputUnavailable,
             Folder::kListAndFolderOutput, {"ken_all.zip"},
             "NOVARK2.CSVを作れません\n書き込めるフォルダで起動してください"},
    HintCase{"FolderAtTheOutputThenAWrongName", State::kOutputUnavailable,
             Folder::kListAndFolderOutput, {"NO_SUCH.CSV"},
             "NOVARK2.CSVを作れません\n書き込めるフォルダで起動してください"},
    HintCase{"FinishedThenEnterAgain", State::kReady, Folder::kList,
             {"KEN_ALL.CSV", "!", "KEN_ALL.CSV"}, "実行ボタンを押すと変換を始めます"}),
    [](const auto& info) { return std::string(info.param.title); });
// clang-format on

// A download that failed leaves an empty KEN_ALL.CSV: Enter refuses it as
// it refuses any file that is not the list, and the record file the user
// converted before stays as it was.
TEST_F(ConverterFormTest, EmptyInputIsRefusedAtEnterAndTheRecordFileKept) {
  const std::string earlier = "an earlier record file\r\n\x1A\x1A\x1A\x1A";
  WriteFileBytes("NOVARK2.CSV", earlier);
  WriteFileBytes("KEN_ALL.CSV", "");
  auto form = OpenForm();

  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  EXPECT_THAT(boxes_.texts(), ElementsAre(Text(texts::kInputNoListLine) + "\n" +
                                          testing::InWorkingDirectory("KEN_ALL.CSV")));
  EXPECT_FALSE(Button1(*form)->isEnabled());
  // Clicking the disabled button must start nothing; the empty status line and the untouched
  // record file below show that no run took place.
  ClickExecute(*form);
  EXPECT_EQ(Label(*form, "Label1")->text(), QString());
  EXPECT_TRUE(ReadFileBytes("NOVARK2.CSV") == earlier);
}

// A run over a record file made from an earlier list: the change line stands
// under the count, the hint in the one line left below it, and the report
// and the list's date beside the record file. The next Enter takes the line
// away with the state it belonged to.
TEST_F(ConverterFormTest, RunOverARecordFileShowsTheChangesUnderTheCount) {
  const std::string lines = RealListLines(3000);
  std::string earlier = lines;
  const std::string note = sjis::FromUtf8("（１～１９丁目）");
  // Just the first occurrence is replaced, so the two lists differ in one note, 19 against 20, and
  // the second run must report "変更 1". The note has to occur in the first 3000 lines: otherwise
  // find gives npos and replace throws.
  earlier.replace(earlier.find(note), note.size(), sjis::FromUtf8("（１～２０丁目）"));
  WriteFileBytes("last_month.csv", earlier);
  WriteFileBytes("KEN_ALL.CSV", lines);
  auto form = OpenForm();
  QLabel* changes = Label(*form, "Changes");
  ASSERT_NE(changes, nullptr);

  // The first run makes the record file that the second one compares with. In a fresh folder it
  // has no predecessor, so it writes the date file but no report.
  EnterName(*form, "last_month.csv");
  ClickExecute(*form);
  EXPECT_FALSE(changes->isVisible()) << "nothing to compare with";
  EXPECT_EQ(HintShown(*form), Text(hints::kConvertAgain));
  EXPECT_FALSE(fs::exists("NOVARK2-changes.txt"));
  EXPECT_TRUE(fs::exists("NOVARK2.date"));

  EnterName(*form, "KEN_ALL.CSV");
  ClickExecute(*form);
  EXPECT_THAT(boxes_.texts(),
              ElementsAre(Text(texts::kConversionDone), Text(texts::kConversionDone)));
  EXPECT_EQ(Label(*form, "Label1")->text(), RecordCountText(3000));
  EXPECT_TRUE(changes->isVisible());
  EXPECT_EQ(changes->text(), Text("前回との違い: 追加 0, 削除 0, 変更 1"));
  // The hint has two lines of room without the change line and one with it, so the same state is
  // worded more briefly here.
  EXPECT_EQ(HintShown(*form), Text(hints::kConvertAgainOneLine));
  EXPECT_TRUE(form->rect().contains(changes->geometry()));
  EXPECT_GE(changes->width(), changes->sizeHint().width());
  // From top to bottom the order must be count, changes, hint, with no overlap between neighbours.
  EXPECT_LE(Label(*form, "Label1")->geometry().bottom(), changes->geometry().top());
  EXPECT_LE(changes->geometry().bottom(), Label(*form, "Hint")->geometry().top());
  const std::string report = ReadFileBytes("NOVARK2-changes.txt");
  // The report is compared with this file's literals unconverted, so it has to be UTF-8, while the
  // lists are Shift-JIS. The check stops where the date begins and leaves its value open.
  EXPECT_TRUE(report.starts_with("追加 0, 削除 0, 変更 1\n前回: NOVARK2.CSV (データ: ")) << report;
  EXPECT_NE(report.find("\n変更 〒060-0042 北海道札幌市中央区大通西: 注記 （１～２０丁目） → "
                        "（１～１９丁目）\n"),
            std::string::npos)
      << report;

  // Counts of two lists that have little in common still show whole.
  form->ShowChanges(sjis::FromUtf8("前回との違い: 追加 124511, 削除 124511, 変更 124511"));
  EXPECT_TRUE(form->rect().contains(changes->geometry()));
  EXPECT_GE(changes->width(), changes->sizeHint().width());

  EnterName(*form, "KEN_ALL.CSV");
  EXPECT_FALSE(changes->isVisible());
  EXPECT_EQ(HintShown(*form), Text(hints::kReady));
}

TEST_F(ConverterFormTest, MessageBoxShowsItsWholeTitleAndTextModallyInTheFormsFont) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));
  auto form = OpenForm();
  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  bool modal = false;
  int width = 0;
  int title_room = 0;
  bool text_fits = false;
  // The callback sees the box while it is open. It copies out what the checks need, because the
  // box is no longer there once the click has returned.
  boxes_.inspect = [&](QMessageBox& box) {
    modal = box.isModal();
    width = box.width();
    title_room = box.fontMetrics().horizontalAdvance(box.windowTitle());
    // This is the object name that Qt itself gives to the text label inside a QMessageBox.
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    text_fits = label != nullptr && label->width() >= label->minimumSizeHint().width() &&
                label->height() >= label->sizeHint().height();
  };
  ClickExecute(*form);
  // The callback refers to locals of this test, and boxes_ outlives them, so it is removed before
  // they go out of scope.
  boxes_.inspect = nullptr;
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text, Text(texts::kConversionDone));
  EXPECT_EQ(boxes_.shown()[0].title, QApplication::applicationDisplayName());
  EXPECT_EQ(QFontInfo(boxes_.shown()[0].font).family(), "IPAPGothic");
  EXPECT_EQ(QFontInfo(boxes_.shown()[0].font).pixelSize(), 12);
  EXPECT_TRUE(modal);
  // Beside the title: the window icon and the title bar's buttons.
  EXPECT_GE(width, title_room + 100) << width;
  EXPECT_TRUE(text_fits);
}

}  // namespace
}  // namespace novark::converter
