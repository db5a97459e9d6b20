#include "tests/viewer/app/form_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "common/sjis.h"
#include "converter/core/convert.h"
#include "converter/core/text_stream.h"
#include "format/record_format.h"
#include "viewer/app/form1.h"

namespace novark::viewer {
namespace {

class SilentConversion : public converter::ConversionWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
};

std::string Convert(std::unique_ptr<converter::ByteSource> source) {
  char pattern[] = "/tmp/novark-window-XXXXXX";
  if (source == nullptr || ::mkdtemp(pattern) == nullptr) return {};
  const std::string dir = pattern;
  converter::TextReader reader(std::move(source));
  converter::TextWriter writer(converter::OpenFileSink(dir + "/" + format::kOutputFileName));
  SilentConversion window;
  if (converter::ConvertFile(reader, writer, window).result !=
      converter::ConversionResult::kCompleted) {
    std::filesystem::remove_all(dir);
    return {};
  }
  return dir;
}

template <typename W>
W* Find(TForm1& form, const char* name) {
  W* widget = form.findChild<W*>(name);
  if (widget == nullptr) qFatal("no widget %s", name);
  return widget;
}

}  // namespace

std::string ConvertIntoTempDir(const std::string& ken_all) {
  return Convert(converter::OpenFileSource(ken_all));
}

std::string ConvertLinesIntoTempDir(const QStringList& ken_all_lines) {
  std::string bytes;
  for (const QString& line : ken_all_lines) bytes += sjis::FromUtf8(line.toStdString()) + "\r\n";
  return Convert(converter::MemorySource(bytes));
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
