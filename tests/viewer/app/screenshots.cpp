// novark_screenshots OUTPUT_DIR: takes the README's pictures of the window on
// the converted real list, offscreen: novark-romaji.png (the romaji mode with
// a record shown), novark-kanji.png (the kanji mode with a result list) and
// novark-english.png (英語の住所 for a record, the rest of its address typed).
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "tests/support/message_boxes.h"
#include "tests/viewer/app/form_driver.h"
#include "viewer/app/english_address_dialog.h"
#include "viewer/app/form1.h"
#include "viewer/core/data_file_location.h"

int main(int argc, char** argv) {
  using namespace novark::viewer;
  if (argc != 2) {
    std::fprintf(stderr, "usage: novark_screenshots OUTPUT_DIR\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  const novark::testing::MessageBoxes boxes;  // none is expected
  const std::string data_dir = ConvertIntoTempDir(NOVARK_REAL_LIST);
  if (data_dir.empty()) return 1;

  auto take = [&](const char* file, auto&& drive) {
    TForm1 form;
    if (!form.Create(LocateDataFile({data_dir, "", ""}).path)) return false;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    drive(form);
    return form.grab().save(out + "/" + file);
  };
  const bool romaji = take("novark-romaji.png", [](TForm1& form) {
    ClickWidget(form, "RadioButton1");
    PickComboItem(form, 1);  // 市町村区名
    TypeInEdit1(form, "setagaya");
    PressInEdit1(form, Qt::Key_Return);
    PressInEdit1(form, Qt::Key_Down);
  });
  const bool kanji = take("novark-kanji.png", [](TForm1& form) {
    ClickWidget(form, "RadioButton1");  // and back: the kanji mode's own titles
    ClickWidget(form, "RadioButton3");
    PickComboItem(form, 12);  // 東京都
    TypeInEdit1(form, QString::fromUtf8("世田谷区　沢"));
    PressInEdit1(form, Qt::Key_Return);
  });
  bool english = false;
  {
    TForm1 form;
    if (form.Create(LocateDataFile({data_dir, "", ""}).path)) {
      form.show();
      ClickWidget(form, "RadioButton1");
      PickComboItem(form, 3);  // 郵便番号
      TypeInEdit1(form, "1580083");
      PressInEdit1(form, Qt::Key_Return);
      EnglishAddressDialog* dialog = OpenEnglishAddress(form);
      if (dialog != nullptr && QTest::qWaitForWindowExposed(dialog)) {
        TypeInto(dialog->findChild<QLineEdit*>("Rest"), QString::fromUtf8("2-3-1 メゾン奥沢201"));
        english = dialog->grab().save(out + "/novark-english.png");
      }
    }
  }
  std::filesystem::remove_all(data_dir);
  for (const QString& text : boxes.texts()) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
  }
  return romaji && kanji && english && boxes.texts().isEmpty() ? 0 : 1;
}
