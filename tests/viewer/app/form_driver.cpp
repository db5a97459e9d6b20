#include "tests/viewer/app/form_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <exception>
#include <vector>

#include "tests/support/record_files.h"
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

void TypeInEdit1(TForm1& form, const QString& text) {
  auto* edit = Find<QLineEdit>(form, "Edit1");
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(edit, c.toLatin1());
    } else {
      // A key with no code of its own, as a Japanese keyboard layout sends.
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void PressInEdit1(TForm1& form, int qt_key) {
  QTest::keyClick(Find<QLineEdit>(form, "Edit1"), static_cast<Qt::Key>(qt_key));
}

QString Caption(TForm1& form, const char* label_name) {
  return Find<QLabel>(form, label_name)->text();
}

}  // namespace novark::viewer
