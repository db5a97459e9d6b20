// Takes the picture of novarkgen's window for the README: in a temporary
// working directory holding the real list, Enter and Execute as a user would,
// then QWidget::grab() of the form with its record count.
//
// Usage: novarkgen_screenshot_tool OUT.png   (run with QT_QPA_PLATFORM=offscreen)
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "converter/app/form1.h"
#include "converter/core/texts.h"
#include "tests/converter/app/test_support.h"
#include "tests/support/message_boxes.h"

int main(int argc, char** argv) {
  using namespace novark::converter;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  testing::TestApplication().setApplicationName("novarkgen");
  testing::TempWorkingDirectory directory;
  novark::testing::MessageBoxes boxes;
  std::filesystem::copy_file(NOVARK_REAL_LIST, "KEN_ALL.CSV");

  TForm1 form;
  form.show();
  QTest::keyClick(form.findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
  QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  if (boxes.texts() != QStringList{testing::FromUtf8(texts::kConversionDone)}) {
    std::fprintf(stderr, "the run did not complete\n");
    return 1;
  }

  QDir().mkpath(QFileInfo(out).absolutePath());
  if (!form.grab().save(out, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  return 0;
}
