// novarkgen's window driven as a user drives it: keys into Edit1, clicks on
// Button1, each test in a fresh working directory, message boxes recorded.
#include <unistd.h>

#include <QCursor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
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
  for (int i = 0; i < count; ++i) end = all.find('\n', end) + 1;
  return all.substr(0, end);
}

QString Text(std::string_view utf8) {
  return FromUtf8(utf8);
}

QString RecordCountText(long long count) {
  return Text(texts::kRecordCountPrefix) + QString::number(count);
}

class NullWindow final : public ConversionWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
};

class ConverterFormTest : public ::testing::Test {
 protected:
  // Creates the form (FormCreate runs) and shows it.
  std::unique_ptr<TForm1> OpenForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    return form;
  }

  static QLineEdit* Edit1(TForm1& form) { return form.findChild<QLineEdit*>("Edit1"); }
  static QPushButton* Button1(TForm1& form) { return form.findChild<QPushButton*>("Button1"); }
  static QLabel* Label(TForm1& form, const char* name) { return form.findChild<QLabel*>(name); }

  static void EnterName(TForm1& form, const QString& name) {
    Edit1(form)->setText(name);
    QTest::keyClick(Edit1(form), Qt::Key_Return);
  }
  static void ClickExecute(TForm1& form) { QTest::mouseClick(Button1(form), Qt::LeftButton); }

  qt_support::GuardedApplication& application_ = testing::TestApplication();
  testing::TempWorkingDirectory directory_;
  testing::RecordedMessageBoxes boxes_;
};

TEST_F(ConverterFormTest, StartLeavesTheRecordFileAsItWasAndWaitsForAnInput) {
  WriteFileBytes("NOVARK2.CSV", "a finished file\r\n\x1A\x1A\x1A\x1A");
  auto form = OpenForm();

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
  EXPECT_EQ(boxes_.shown()[0].parent, form.get());
  QLabel* label1 = Label(*form, "Label1");
  EXPECT_EQ(label1->text(), RecordCountText(124825));
  EXPECT_FALSE(Button1(*form)->isEnabled()) << "the run has closed both streams";

  TextReader input(OpenFileSource("KEN_ALL.CSV"));
  TextWriter output(OpenFileSink("expected.csv"));
  NullWindow window;
  ASSERT_EQ(ConvertFile(input, output, window).records, 124825);
  EXPECT_TRUE(ReadFileBytes("NOVARK2.CSV") == ReadFileBytes("expected.csv"));

  // Every caption, the record count included, is shown in full inside the form.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(label->height(), label->fontMetrics().height());
    EXPECT_TRUE(form->rect().contains(label->geometry()));
  }
}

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
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));
  auto form = OpenForm();
  QSignalSpy return_pressed(Edit1(*form), &QLineEdit::returnPressed);

  QTest::keyClick(Edit1(*form), key.key, key.modifiers);

  EXPECT_EQ(Button1(*form)->isEnabled(), key.opens);
  EXPECT_EQ(form->converter().InputFile.is_open(), key.opens);
  EXPECT_THAT(boxes_.texts(), IsEmpty());
  EXPECT_EQ(Edit1(*form)->text(), QString(key.text_after));
  EXPECT_EQ(return_pressed.count(), key.opens ? 1 : 0) << "Enter reaches the edit box too";
}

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

struct NameCase {
  const char* name;
  const char* typed;  // Edit1's text, UTF-8
};

class ConverterFormMissingInputTest : public ConverterFormTest,
                                      public ::testing::WithParamInterface<NameCase> {};

TEST_P(ConverterFormMissingInputTest, ShowsNotFoundAndLeavesNoRunPossibleUntilCorrected) {
  const QString bad_name = QString::fromUtf8(GetParam().typed);
  const QString not_found = Text(texts::kInputNotFound);
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));
  auto form = OpenForm();

  EnterName(*form, bad_name);  // Execute was disabled, and stays so
  EXPECT_THAT(boxes_.texts(), ElementsAre(not_found));
  EXPECT_FALSE(Button1(*form)->isEnabled());

  EnterName(*form, "KEN_ALL.CSV");
  ASSERT_TRUE(Button1(*form)->isEnabled());
  EnterName(*form, bad_name);  // no input is open any more
  EXPECT_THAT(boxes_.texts(), ElementsAre(not_found, not_found));
  EXPECT_FALSE(Button1(*form)->isEnabled());
  EXPECT_FALSE(form->converter().InputFile.is_open());

  EnterName(*form, "KEN_ALL.CSV");  // the user corrects the name
  EXPECT_TRUE(Button1(*form)->isEnabled());
  EXPECT_EQ(boxes_.shown().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Names, ConverterFormMissingInputTest,
                         ::testing::Values(NameCase{"Empty", ""},
                                           NameCase{"Missing", "NO_SUCH.CSV"},
                                           NameCase{"MissingDirectory", "no_dir/KEN_ALL.CSV"},
                                           NameCase{"OtherLetterCase", "ken_all.csv"},
                                           NameCase{"TrailingBlank", "KEN_ALL.CSV "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterFormTest, UnwritableOutputShowsOpenErrorBeforeTheWindowAndNoRunCanStart) {
  fs::create_directory("NOVARK2.CSV");  // no file can be created there, not even by root
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));

  auto form = std::make_unique<TForm1>();
  ASSERT_THAT(boxes_.texts(), ElementsAre(Text(texts::kOutputOpenError)));
  EXPECT_FALSE(boxes_.shown()[0].any_window_visible);
  EXPECT_EQ(boxes_.shown()[0].parent, nullptr);

  form->show();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(Button1(*form)->isEnabled());
  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  EXPECT_FALSE(Button1(*form)->isEnabled()) << "an input alone cannot run";
  EXPECT_EQ(boxes_.shown().size(), 1u);
  EXPECT_TRUE(fs::is_directory("NOVARK2.CSV"));
}

// Every input file that the process holds open, by name.
std::vector<fs::path> OpenFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    fs::path target = fs::read_symlink(entry.path(), error);
    if (!error) files.push_back(target);
  }
  return files;
}

TEST_F(ConverterFormTest, LaterEnterReplacesTheInputAndClosesTheOldOne) {
  WriteFileBytes("one.csv", RealListLines(1));
  WriteFileBytes("三行.csv", RealListLines(3));  // names are UTF-8 paths
  const fs::path one = fs::canonical("one.csv");
  auto form = OpenForm();

  EnterName(*form, "one.csv");
  EXPECT_THAT(OpenFiles(), ::testing::Contains(one));
  EnterName(*form, QString::fromUtf8("三行.csv"));
  EXPECT_THAT(OpenFiles(), ::testing::Not(::testing::Contains(one)));

  ClickExecute(*form);
  EXPECT_EQ(Label(*form, "Label1")->text(), RecordCountText(3));
}

// A form that looks at the cursor whenever the run reports progress.
class CursorProbeForm : public TForm1 {
 public:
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
  EXPECT_THAT(form.shapes, ElementsAre(Qt::WaitCursor, Qt::WaitCursor));
  ASSERT_THAT(boxes_.texts(), ElementsAre(Text(texts::kConversionDone)));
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
  EXPECT_TRUE(ReadFileBytes("NOVARK2.CSV") == first);
}

TEST_F(ConverterFormTest, WriteFailureNamesTheLineRestoresTheCursorAndKeepsTheStatus) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(3));
  auto form = OpenForm();
  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  ASSERT_TRUE(Button1(*form)->isEnabled());

  {
    novark::testing::FileSizeLimit full_disk(100);  // the first record line does not fit
    ClickExecute(*form);
  }
  // The window shows the system's reason too.
  ASSERT_THAT(boxes_.texts(), ElementsAre(Text(texts::kWriteErrorPrefix) + "1" +
                                          Text(texts::kWriteErrorSuffix) + " (File too large)"));
  EXPECT_FALSE(boxes_.shown()[0].busy_cursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Label(*form, "Label1")->text(), QString());
  EXPECT_FALSE(Button1(*form)->isEnabled());
}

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
QString HintShown(TForm1& form) {
  QLabel* hint = form.findChild<QLabel*>("Hint");
  if (hint == nullptr) return "(no hint label)";
  EXPECT_TRUE(hint->isVisible());
  EXPECT_GE(hint->width(), hint->sizeHint().width());
  EXPECT_GE(hint->height(), hint->sizeHint().height());
  EXPECT_TRUE(form.rect().contains(hint->geometry())) << hint->text().toStdString();
  EXPECT_FALSE(hint->geometry().intersects(form.findChild<QLabel*>("Label1")->geometry()));
  return hint->text();
}

TEST_F(ConverterFormTest, HintTellsTheNextStepWhileExecuteIsUnavailable) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(3));
  auto form = OpenForm();
  EXPECT_EQ(HintShown(*form), Text(hints::kOpenFirst));

  EnterName(*form, "NO_SUCH.CSV");
  EXPECT_EQ(HintShown(*form), Text(hints::kFixTheName));
  EnterName(*form, "KEN_ALL.CSV");
  EXPECT_TRUE(Button1(*form)->isEnabled());
  EXPECT_EQ(HintShown(*form), Text(hints::kReady));

  ClickExecute(*form);
  ASSERT_EQ(Label(*form, "Label1")->text(), RecordCountText(3));
  EXPECT_EQ(HintShown(*form),
            Text(Button1(*form)->isEnabled() ? hints::kReady : hints::kConvertAgain));
}

TEST_F(ConverterFormTest, HintAfterAFailedRunSaysHowToTryAgain) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(3));
  auto form = OpenForm();
  QTest::keyClick(Edit1(*form), Qt::Key_Return);
  {
    novark::testing::FileSizeLimit full_disk(100);  // the first record line does not fit
    ClickExecute(*form);
  }
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(HintShown(*form),
            Text(Button1(*form)->isEnabled() ? hints::kReady : hints::kRunFailed));
}

TEST_F(ConverterFormTest, HintWhenNoOutputCanBeCreatedAsksForAWritableFolder) {
  fs::create_directory("NOVARK2.CSV");
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));
  auto form = OpenForm();
  ASSERT_THAT(boxes_.texts(), ElementsAre(Text(texts::kOutputOpenError)));
  EXPECT_EQ(HintShown(*form), Text(hints::kOutputUnavailable));
  EnterName(*form, "NO_SUCH.CSV");
  EXPECT_EQ(HintShown(*form), Text(hints::kFixTheName));
  EnterName(*form, "KEN_ALL.CSV");  // an input alone cannot run
  EXPECT_FALSE(Button1(*form)->isEnabled());
  EXPECT_EQ(HintShown(*form), Text(hints::kOutputUnavailable));
}

TEST_F(ConverterFormTest, MessageBoxShowsItsWholeTitleAndTextAtEveryFontSize) {
  WriteFileBytes("KEN_ALL.CSV", RealListLines(2));
  qt_support::SetMessageBoxHandler({});  // the real box; boxes_ puts the recorder back afterwards
  const QFont font = QApplication::font();
  for (int pixels : {12, 24}) {
    SCOPED_TRACE(pixels);
    QFont sized = font;
    sized.setPixelSize(pixels);
    QApplication::setFont(sized);
    auto form = OpenForm();
    QTest::keyClick(Edit1(*form), Qt::Key_Return);
    QString title;
    QString text;
    int width = 0;
    int title_room = 0;
    bool text_fits = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      title = box->windowTitle();
      text = box->text();
      width = box->width();
      title_room = box->fontMetrics().horizontalAdvance(title);
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      text_fits = label != nullptr && label->width() >= label->minimumSizeHint().width() &&
                  label->height() >= label->sizeHint().height();
      box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    ClickExecute(*form);
    closer.stop();
    EXPECT_EQ(text, Text(texts::kConversionDone));
    EXPECT_EQ(title, QApplication::applicationDisplayName());
    // Beside the title: the window icon and the title bar's buttons.
    EXPECT_GE(width, title_room + 100) << width;
    EXPECT_TRUE(text_fits);
  }
  QApplication::setFont(font);
}

TEST_F(ConverterFormTest, RealMessageBoxShowsTheTextModallyAndReturnsWhenClosed) {
  qt_support::SetMessageBoxHandler({});  // the real box; boxes_ puts the recorder back afterwards
  auto form = OpenForm();
  QString shown_text;
  bool was_modal = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown_text = box->text();
      was_modal = box->isModal();
      box->button(QMessageBox::Ok)->click();
    }
  });
  closer.start(10);

  EnterName(*form, "");
  closer.stop();
  EXPECT_EQ(shown_text, Text(texts::kInputNotFound));
  EXPECT_TRUE(was_modal);
  EXPECT_FALSE(Button1(*form)->isEnabled());
}

}  // namespace
}  // namespace novark::converter
