// 英語の住所 (the record panel's menu, then the dialog) driven by the keyboard
// under the offscreen platform: on the converted real list, on small lists
// for a record file that changes or fails to read.
#include "viewer/app/english_address_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/failing_file_calls.h"
#include "tests/support/message_boxes.h"
#include "tests/viewer/app/form_driver.h"
#include "tests/viewer/app/real_list_window.h"
#include "viewer/app/form1.h"
#include "viewer/core/data_file_location.h"

// Readable QStrings in the failure messages.
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace novark::viewer {
namespace {

// The dialog's fields, line first, as the user sees them.
QStringList Fields(EnglishAddressDialog* dialog) {
  QStringList texts{dialog->findChild<QPlainTextEdit*>("Field0")->toPlainText()};
  for (int i = 1; i < EnglishAddressDialog::kFieldCount; ++i) {
    texts << dialog->findChild<QLineEdit*>(QStringLiteral("Field%1").arg(i))->text();
  }
  return texts;
}
QString Status(EnglishAddressDialog* dialog) {
  return dialog->findChild<QPlainTextEdit*>("Status")->toPlainText();
}
QLineEdit* Rest(EnglishAddressDialog* dialog) {
  return dialog->findChild<QLineEdit*>("Rest");
}
QWidget* Focused() {
  return QApplication::focusWidget();
}
// A key the way a user presses it in the active dialog.
void Press(EnglishAddressDialog* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(Focused() != nullptr ? Focused() : dialog, key, modifiers);
}

class EnglishAddress : public RealListWindow {
 protected:
  // Shows the record of a postal code on the panel (romaji mode, 郵便番号).
  void ShowCode(const QString& code) {
    ClickWidget(*form_, "RadioButton1");
    PickComboItem(*form_, 3);
    form_->findChild<QLineEdit*>("Edit1")->clear();
    TypeInEdit1(*form_, code);
    PressInEdit1(*form_, Qt::Key_Return);
  }

  EnglishAddressDialog* Open() {
    EnglishAddressDialog* dialog = OpenEnglishAddress(*form_);
    EXPECT_NE(dialog, nullptr);
    if (dialog != nullptr) {
      // The window that takes the keys once the menu's closing is done.
      EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    }
    return dialog;
  }
};

TEST_F(EnglishAddress, TheRecordsAreaAndTheRestTypedByKeyboardToEachFieldAndTheClipboard) {
  auto* menu = form_->findChild<QMenu*>("RecordMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->findChild<QAction*>("MakeEnglishAddress")->text(), "英語の住所を作る…");

  ShowCode("1580083");
  ASSERT_EQ(Caption(*form_, "Label9"), "\"奥沢\"");
  EnglishAddressDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("Area")->text(), "〒158-0083 東京都世田谷区奥沢");
  EXPECT_EQ(Focused(), Rest(dialog));
  EXPECT_EQ(Fields(dialog), (QStringList{"Okusawa, Setagaya-ku, Tokyo 158-0083, Japan", "Okusawa",
                                         "", "Setagaya-ku", "Tokyo", "158-0083", "Japan"}));

  TypeInto(Rest(dialog), "2-3-1 メゾン奥沢201");
  EXPECT_EQ(Fields(dialog),
            (QStringList{"Mezon Okusawa 201, 2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan",
                         "2-3-1 Okusawa", "Mezon Okusawa 201", "Setagaya-ku", "Tokyo", "158-0083",
                         "Japan"}));
  EXPECT_EQ(Status(dialog), "");

  // Tab to the line's copy button, Enter: the line as plain text.
  QGuiApplication::clipboard()->clear();
  Press(dialog, Qt::Key_Tab);
  EXPECT_EQ(Focused()->objectName(), "Field0");
  Press(dialog, Qt::Key_Tab);
  EXPECT_EQ(Focused()->objectName(), "Copy0");
  Press(dialog, Qt::Key_Return);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->formats(), QStringList{"text/plain"});
  EXPECT_EQ(copied->text(), "Mezon Okusawa 201, 2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan");

  // Alt+5 goes to 郵便番号, Tab to its copy button, Space copies it.
  Press(dialog, Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(Focused()->objectName(), "Field5");
  Press(dialog, Qt::Key_Tab);
  Press(dialog, Qt::Key_Space);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "158-0083");

  // Alt+R back to the box; Esc closes, and the window is as it was.
  Press(dialog, Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(Focused(), Rest(dialog));
  Press(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Caption(*form_, "Label9"), "\"奥沢\"");
  EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('\n').toStdString();
}

TEST_F(EnglishAddress, TheAreasCodeDecidesAWholeAddressIsReadAloneAndErrorsEmptyTheFields) {
  // 北一条西 has two codes by its 丁目: the record's code decides until the
  // rest says otherwise, and then a warning names both codes.
  ShowCode("0600001");
  EnglishAddressDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Fields(dialog)[5], "060-0001");
  EXPECT_EQ(Status(dialog), "");
  TypeInto(Rest(dialog), "25丁目");
  EXPECT_EQ(Fields(dialog)[5], "064-0821");
  EXPECT_TRUE(Status(dialog).contains("060-0001") && Status(dialog).contains("064-0821"))
      << Status(dialog).toStdString();

  // A whole address pasted over two lines is read alone, the record's area
  // left aside.
  Rest(dialog)->clear();
  QGuiApplication::clipboard()->setText("〒105-0011\n東京都港区芝公園四丁目2番8号\n");
  QTest::keyClick(Rest(dialog), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Fields(dialog)[0], "4-2-8 Shibakoen, Minato-ku, Tokyo 105-0011, Japan");
  EXPECT_EQ(Status(dialog), "");

  // A town of several codes lists them; nothing is left to copy.
  Rest(dialog)->clear();
  TypeInto(Rest(dialog), "北海道札幌市中央区北一条西");
  EXPECT_EQ(Fields(dialog), QStringList(EnglishAddressDialog::kFieldCount, ""));
  EXPECT_TRUE(Status(dialog).contains("郵便番号が一つに決まりません"))
      << Status(dialog).toStdString();
  EXPECT_TRUE(Status(dialog).contains("〒064-0821 北海道札幌市中央区北一条西（２０～２８丁目）"))
      << Status(dialog).toStdString();
  for (int i = 0; i < EnglishAddressDialog::kFieldCount; ++i) {
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("Copy%1").arg(i))->isEnabled());
  }

  // Opened again for another record: the box starts empty.
  dialog->close();
  ShowCode("1000001");
  ASSERT_EQ(Open(), dialog);
  EXPECT_EQ(Rest(dialog)->text(), "");
  EXPECT_EQ(Fields(dialog)[0], "Chiyoda, Chiyoda-ku, Tokyo 100-0001, Japan");
}

TEST_F(EnglishAddress, WithNoRecordShownTheBoxTakesAWholeAddress) {
  EnglishAddressDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("Area")->text(), "(住所全体を入力してください)");
  EXPECT_EQ(Fields(dialog)[0], "");
  TypeInto(Rest(dialog), "札幌市中央区北1条西25丁目");
  EXPECT_EQ(Fields(dialog)[0],
            "Kita 1-jo Nishi 25-chome, Chuo-ku, Sapporo-shi, Hokkaido 064-0821, Japan");
  Rest(dialog)->clear();
  TypeInto(Rest(dialog), "東京都架空区1-2");
  EXPECT_EQ(Fields(dialog)[0], "");
  EXPECT_TRUE(Status(dialog).contains("見つかりません")) << Status(dialog).toStdString();
}

// The record file on small lists: the areas are read again when the file
// changes, and a read that fails is said, never answered from part of it.
class EnglishAddressOnAList : public ::testing::Test {
 protected:
  static QStringList List(const char* town, const char* kana) {
    return {
        QString(
            R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","%1","東京都","世田谷区","%2",0,0,0,0,0,0)")
            .arg(kana, town)};
  }
  void TearDown() override {
    for (const std::string& dir : dirs_) std::filesystem::remove_all(dir);
  }
  std::string Convert(const QStringList& lines) {
    dirs_.push_back(ConvertLinesIntoTempDir(lines));
    return dirs_.back();
  }
  std::vector<std::string> dirs_;
};

TEST_F(EnglishAddressOnAList, ANewConversionOfTheRecordFileIsReadAgain) {
  const std::string dir = Convert(List("奥沢", "ｵｸｻﾜ"));
  ASSERT_FALSE(dir.empty());
  TForm1 form;
  ASSERT_TRUE(form.Create(LocateDataFile({dir, "", ""}).path));
  form.show();
  EnglishAddressDialog* dialog = OpenEnglishAddress(form);
  ASSERT_NE(dialog, nullptr);
  TypeInto(Rest(dialog), "東京都世田谷区奥沢");
  EXPECT_EQ(Fields(dialog)[0], "Okusawa, Setagaya-ku, Tokyo 158-0083, Japan");

  const std::string other = Convert(List("池尻", "ｲｹｼﾞﾘ"));
  ASSERT_FALSE(other.empty());
  std::filesystem::rename(LocateDataFile({other, "", ""}).path, LocateDataFile({dir, "", ""}).path);
  dialog->close();
  ASSERT_EQ(OpenEnglishAddress(form), dialog);
  TypeInto(Rest(dialog), "東京都世田谷区池尻");
  EXPECT_EQ(Fields(dialog)[0], "Ikejiri, Setagaya-ku, Tokyo 158-0083, Japan");
}

// Every file call of opening the dialog failing in turn (EIO): the dialog
// answers from the whole file, or a box says that the read failed and no
// dialog opens.
TEST_F(EnglishAddressOnAList, AFailedReadIsSaidAndOpensNoDialog) {
  // Enough lines for several reads; the last town is the one looked for.
  QStringList lines;
  for (int i = 0; i < 1000; ++i)
    lines << List("奥沢", "ｵｸｻﾜ").front().replace("奥沢", QString("奥沢%1").arg(i));
  lines << List("池尻", "ｲｹｼﾞﾘ");
  const std::string dir = Convert(lines);
  ASSERT_FALSE(dir.empty());
  long calls = 0;
  {
    TForm1 form;
    ASSERT_TRUE(form.Create(LocateDataFile({dir, "", ""}).path));
    testing::FailingFileCalls count(0);
    ASSERT_NE(OpenEnglishAddress(form), nullptr);
    calls = static_cast<long>(count.calls().size());
  }
  ASSERT_GT(calls, 2);
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    novark::testing::MessageBoxes boxes;
    TForm1 form;
    ASSERT_TRUE(form.Create(LocateDataFile({dir, "", ""}).path));
    EnglishAddressDialog* dialog = nullptr;
    {
      testing::FailingFileCalls faults(n);
      dialog = OpenEnglishAddress(form);
    }
    if (boxes.texts().isEmpty()) {
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(dialog->isVisible());
      TypeInto(Rest(dialog), "東京都世田谷区池尻");
      EXPECT_EQ(Fields(dialog)[0], "Ikejiri, Setagaya-ku, Tokyo 158-0083, Japan");
    } else {
      EXPECT_EQ(boxes.texts().size(), 1);
      EXPECT_TRUE(boxes.texts().front().startsWith("データファイルの読み込みエラー ("))
          << boxes.texts().front().toStdString();
      EXPECT_TRUE(dialog == nullptr || !dialog->isVisible());
    }
  }
}

}  // namespace
}  // namespace novark::viewer
