#include "tests/viewer/app/form_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <exception>
#include <vector>

#include "tests/support/record_files.h"
#include "viewer/app/english_address_dialog.h"
#include "viewer/app/form1.h"

namespace novark::viewer {
namespace {

template <typename W>
W* Find(TForm1& form, const char* name) {
  W* widget = form.findChild<W*>(name);
  if (widget == nullptr) qFatal("no widget %s", name);
  return widget;
}

// The shared helpers throw when the conversion does not complete; the
// callers here look for an empty folder name.
template <typename Convert>
std::string FolderOrEmpty(Convert convert) {
  try {
    return convert();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::string ConvertIntoTempDir(const std::string& ken_all) {
  return FolderOrEmpty([&] { return testing::ConvertFileIntoNewFolder(ken_all); });
}

std::string ConvertLinesIntoTempDir(const QStringList& ken_all_lines) {
  std::vector<std::string> lines;
  for (const QString& line : ken_all_lines) lines.push_back(line.toStdString());
  return FolderOrEmpty([&] { return testing::ConvertLinesIntoNewFolder(lines); });
}

void ClickWidget(TForm1& form, const char* name) {
  auto* button = Find<QAbstractButton>(form, name);
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void PickComboItem(TForm1& form, int index) {
  auto* combo = Find<QComboBox>(form, "ComboBox1");
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  list->setCurrentIndex(combo->model()->index(index, 0));
  QTest::keyClick(list, Qt::Key_Return);
}

void TypeInto(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      // A key with no code of its own, as a Japanese keyboard layout sends.
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void TypeInEdit1(TForm1& form, const QString& text) {
  TypeInto(Find<QLineEdit>(form, "Edit1"), text);
}

void PressInEdit1(TForm1& form, int qt_key) {
  QTest::keyClick(Find<QLineEdit>(form, "Edit1"), static_cast<Qt::Key>(qt_key));
}

EnglishAddressDialog* OpenEnglishAddress(TForm1& form) {
  auto* panel = Find<QWidget>(form, "Panel1");
  auto* menu = Find<QMenu>(form, "RecordMenu");
  emit panel->customContextMenuRequested(QPoint(100, 60));
  // As a click on the item: the menu closes, then the action runs.
  menu->hide();
  menu->findChild<QAction*>("MakeEnglishAddress")->trigger();
  return form.findChild<EnglishAddressDialog*>("EnglishAddressDialog");
}

QString Caption(TForm1& form, const char* label_name) {
  return Find<QLabel>(form, label_name)->text();
}

}  // namespace novark::viewer
