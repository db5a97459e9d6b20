// The viewer's window driven like a user would: clicks, picks in the combo
// list and typing, under the offscreen platform, on the converted real list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QTranslator>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/sjis.h"
#include "qt-support/translations.h"
#include "tests/support/message_boxes.h"
#include "tests/viewer/app/form_driver.h"
#include "tests/viewer/app/real_list_window.h"
#include "viewer/app/about_box.h"
#include "viewer/app/english_address_dialog.h"
#include "viewer/app/form1.h"
#include "viewer/core/data_file_location.h"
#include "viewer/core/texts.h"

// Readable QStrings in the failure messages.
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace novark::viewer {
namespace {

using MessageRecorder = novark::testing::MessageBoxes;

QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

class Window : public RealListWindow {
 protected:
  template <typename W>
  W* Find(const char* name) {
    W* widget = form_->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString Text(const char* label) { return Caption(*form_, label); }
  bool Shown(const char* name) { return Find<QWidget>(name)->isVisibleTo(form_.get()); }
  QWidget* Focused() { return form_->focusWidget(); }
};

TEST_F(Window, StartsInTheKanjiModeWithThePrefecturesListed) {
  EXPECT_EQ(form_->windowTitle(), Q(texts::kFormCaption));
  struct Case {
    const char* name;
    std::string_view caption;
    bool shown;
  };
  const Case captions[] = {
      {"RadioButton1", texts::kRadioButton1Caption, true},
      {"RadioButton2", texts::kRadioButton2Caption, true},
      {"RadioButton3", texts::kRadioButton3Caption, true},
      {"Button1", texts::kButton1Caption, true},
      {"Button2", texts::kButton2Caption, false},
      {"Button3", texts::kButton3Caption, false},
      {"Button4", texts::kButton4Caption, false},
      {"Button5", texts::kButton5Caption, true},
      {"Label1", texts::kLabel1Reading, true},
      {"Label11", texts::kLabel11Romaji, true},
      {"Label14", texts::kLabel14Caption, true},
      {"Label15", texts::kLabel15Caption, false},
      {"Label13", "検索数=0", true},
      {"Label2", texts::kLabel2Caption, true},
      {"Label3", texts::kLabel3Caption, true},
      {"Label4", texts::kLabel4Caption, true},
      {"Label5", texts::kLabel5Caption, true},
  };
  for (const Case& c : captions) {
    SCOPED_TRACE(c.name);
    if (auto* label = form_->findChild<QLabel*>(c.name)) {
      EXPECT_EQ(label->text(), Q(c.caption));
    } else {
      EXPECT_EQ(Find<QAbstractButton>(c.name)->text(), Q(c.caption));
    }
    EXPECT_EQ(Shown(c.name), c.shown);
  }
  for (const char* empty : {"Label6", "Label7", "Label8", "Label9", "Label10", "Label12"}) {
    EXPECT_EQ(Text(empty), "") << empty;
  }

  EXPECT_TRUE(Find<QRadioButton>("RadioButton3")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("RadioButton1")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("RadioButton2")->isChecked());

  auto* combo = Find<QComboBox>("ComboBox1");
  ASSERT_EQ(combo->count(), 47);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->currentText(), "北海道");
  EXPECT_EQ(combo->itemText(46), "沖縄県");

  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "");
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));

  // Memo1 is shown, empty, and covers the record panel's labels.
  auto* memo = Find<QPlainTextEdit>("Memo1");
  auto* panel = Find<QFrame>("Panel1");
  EXPECT_TRUE(Shown("Memo1"));
  EXPECT_EQ(memo->toPlainText(), "");
  EXPECT_EQ(memo->blockCount(), 1);  // one empty line
  EXPECT_EQ(memo->geometry(), panel->rect());
  QWidget* over_label2 = panel->childAt(Find<QLabel>("Label2")->geometry().center());
  EXPECT_TRUE(over_label2 != nullptr && memo->isAncestorOf(over_label2));

  // Selecting the mode that is already selected runs nothing.
  ClickWidget(*form_, "RadioButton3");
  EXPECT_EQ(Text("Label1"), Q(texts::kLabel1Reading));
  EXPECT_EQ(combo->count(), 47);
}

TEST_F(Window, LaysOutTheControlsWithTheirColoursFontsTooltipsAndTabOrder) {
  EXPECT_EQ(form_->size(), QSize(496, 316));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize()) << "the window must not be resizable";
  EXPECT_FALSE(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form_->windowIcon().isNull());

  struct Place {
    const char* name;
    QRect rect;
  };
  const Place places[] = {
      {"RadioButton3", {40, 8, 97, 17}},   {"RadioButton1", {40, 32, 113, 17}},
      {"RadioButton2", {40, 56, 113, 17}}, {"Button2", {176, 8, 49, 25}},
      {"Button3", {176, 40, 49, 25}},      {"Button4", {240, 8, 81, 25}},
      {"Button1", {408, 8, 75, 25}},       {"Button5", {424, 72, 57, 25}},
      {"ComboBox1", {32, 104, 121, 20}},   {"Edit1", {192, 104, 201, 20}},
      {"Panel1", {8, 136, 481, 169}},      {"Memo1", {0, 0, 481, 169}},
  };
  for (const Place& p : places) EXPECT_EQ(Find<QWidget>(p.name)->geometry(), p.rect) << p.name;
  const std::pair<const char*, QPoint> label_places[] = {
      {"Label14", {192, 32}},  {"Label15", {248, 48}},  {"Label11", {192, 72}},
      {"Label1", {32, 80}},    {"Label13", {400, 112}}, {"Label2", {16, 24}},
      {"Label5", {16, 104}},   {"Label6", {80, 24}},    {"Label9", {80, 104}},
      {"Label10", {188, 144}}, {"Label12", {16, 136}},
  };
  for (const auto& [name, pos] : label_places) EXPECT_EQ(Find<QLabel>(name)->pos(), pos) << name;

  struct Look {
    const char* name;
    QColor colour;
    int pixels;
    bool bold;
  };
  const Look looks[] = {
      {"Label14", QColor(0, 128, 0), 12, false}, {"Label15", QColor(255, 0, 0), 12, false},
      {"Label13", QColor(0, 0, 128), 13, false}, {"Label3", QColor(0, 0, 255), 12, false},
      {"Label6", QColor(128, 0, 128), 15, true}, {"Label11", QColor(Qt::black), 12, false},
  };
  for (const Look& l : looks) {
    auto* label = Find<QLabel>(l.name);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), l.colour) << l.name;
    EXPECT_EQ(label->font().pixelSize(), l.pixels) << l.name;
    EXPECT_EQ(label->font().bold(), l.bold) << l.name;
  }
  auto* memo = Find<QPlainTextEdit>("Memo1");
  EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(0, 0, 128));
  EXPECT_EQ(memo->font().pixelSize(), 13);
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The Windows font name resolves to an installed Japanese font.
  EXPECT_EQ(QFontInfo(Find<QLabel>("Label11")->font()).family(), "IPAPGothic");

  for (QWidget* widget : form_->findChildren<QWidget*>()) {
    const QString name = widget->objectName();
    if (name == "Memo1") {
      EXPECT_EQ(widget->toolTip(), Q(texts::kMemo1Hint));
    } else if (name == "Button5") {
      EXPECT_EQ(widget->toolTip(), Q(texts::kButton5Hint));
    } else {
      EXPECT_TRUE(widget->toolTip().isEmpty()) << name.toStdString();
    }
  }

  QStringList tab_chain;
  QWidget* widget = Find<QWidget>("ComboBox1");
  do {
    if (!widget->objectName().isEmpty() && (widget->focusPolicy() & Qt::TabFocus)) {
      tab_chain << widget->objectName();
    }
    widget = widget->nextInFocusChain();
  } while (widget != Find<QWidget>("ComboBox1"));
  EXPECT_EQ(tab_chain,
            QStringList({"ComboBox1", "Edit1", "Button3", "Button2", "Button4", "RadioButton1",
                         "RadioButton2", "Memo1", "RadioButton3", "Button5"}));
}

TEST_F(Window, TypicalRomajiLookupFindsTheCityAndStepsWithTheArrowKeys) {
  ClickWidget(*form_, "RadioButton1");
  EXPECT_EQ(Text("Label1"), Q(texts::kLabel1Reading));
  EXPECT_TRUE(Shown("Label15"));
  EXPECT_FALSE(Shown("Memo1"));
  EXPECT_TRUE(Shown("Button2"));
  EXPECT_FALSE(Find<QPushButton>("Button2")->isEnabled());

  PickComboItem(*form_, 1);  // 市町村区名
  EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), "市町村区名");
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));
  TypeInEdit1(*form_, "setagaya");
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join("|").toStdString();
  EXPECT_EQ(Text("Label6"), "\"154-0000\"");
  EXPECT_EQ(Text("Label7"), "\"東京都\"");
  EXPECT_EQ(Text("Label8"), "\"世田谷区\"");
  EXPECT_EQ(Text("Label9"), "\"以下に掲載がない場合\"");
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 39857");
  for (const char* b : {"Button2", "Button3", "Button4"}) {
    EXPECT_TRUE(Find<QPushButton>(b)->isEnabled()) << b;
  }

  PressInEdit1(*form_, Qt::Key_Down);
  EXPECT_EQ(Text("Label9"), "\"赤堤\"");
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 39858");
  PressInEdit1(*form_, Qt::Key_Up);
  EXPECT_EQ(Text("Label9"), "\"以下に掲載がない場合\"");
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 39857");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor stayed";

  // The keys still reached the box, and the focus stays there.
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "setagaya");
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));
  // Every caption fits its label.
  for (QLabel* label : form_->findChildren<QLabel*>()) {
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
  }
}

TEST_F(Window, KanaSearchTypedInHalfWidthKatakanaFindsTheCity) {
  ClickWidget(*form_, "RadioButton2");
  EXPECT_FALSE(Shown("Label15"));
  PickComboItem(*form_, 1);
  TypeInEdit1(*form_, "ｾﾀｶﾞﾔ");
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_EQ(Text("Label8"), "\"世田谷区\"");
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 39857");
}

TEST_F(Window, PostalCodeSearchShowsTheRecordWithAHyphenatedCode) {
  ClickWidget(*form_, "RadioButton1");
  PickComboItem(*form_, 3);  // 郵便番号
  TypeInEdit1(*form_, "1580083");
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_EQ(Text("Label6"), "\"158-0083\"");
  EXPECT_EQ(Text("Label8"), "\"世田谷区\"");
  EXPECT_EQ(Text("Label9"), "\"奥沢\"");
}

TEST_F(Window, InputTypedAsPeopleTypeItFindsTheRecordAndBackFindsItAgain) {
  ClickWidget(*form_, "RadioButton1");
  PickComboItem(*form_, 0);  // 都道府県名
  TypeInEdit1(*form_, "Tōkyō");
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join("|").toStdString();
  EXPECT_EQ(Text("Label7"), "\"東京都\"");
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 37121");
  EXPECT_TRUE(Shown("Label15"));  // the note on the file's romaji stays
  PressInEdit1(*form_, Qt::Key_Down);
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 37122");
  ClickWidget(*form_, "Button4");
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 37121");
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "Tōkyō");

  ClickWidget(*form_, "RadioButton2");
  PickComboItem(*form_, 1);  // 市町村区名
  TypeInEdit1(*form_, "しぶや");
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join("|").toStdString();
  EXPECT_EQ(Text("Label8"), "\"渋谷区\"");
}

TEST_F(Window, ReadingThatMatchesNothingShowsTheMessageAndEmptiesTheRecord) {
  ClickWidget(*form_, "RadioButton1");
  PickComboItem(*form_, 1);
  TypeInEdit1(*form_, "setagaya");
  PressInEdit1(*form_, Qt::Key_Return);
  ASSERT_EQ(Text("Label8"), "\"世田谷区\"");

  // A character without a Shift-JIS form, pasted: it matches nothing.
  Find<QLineEdit>("Edit1")->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_EQ(messages_.texts(), QStringList{Q(texts::kReadingNotFound)});
  for (const char* label : {"Label6", "Label7", "Label8", "Label9", "Label10"}) {
    EXPECT_EQ(Text(label), "") << label;
  }
  EXPECT_FALSE(Find<QPushButton>("Button2")->isEnabled());
}

// A postal search for a business office's own code shows the office where a
// record stands (NOVARKJ.CSV beside the data file), says so, and steps
// nowhere; the record menu copies its address. A code of a record and a
// shorter code are searched as ever.
TEST_F(Window, PostalSearchForAnOfficeCodeShowsTheOffice) {
  const std::string offices = *data_dir_ + "/NOVARKJ.CSV";
  std::ofstream(offices, std::ios::binary) << sjis::FromUtf8(
      "01101,\"0608621\",\"(ｶﾌﾞ) ﾆﾎﾝｹｲｻﾞｲｼﾝﾌﾞﾝｼﾔ "
      "ｻﾂﾎﾟﾛｼｼﾔ\",\"株式会社　日本経済新聞社　札幌支社\",\"北海道\",\"札幌市中央区\",\"北一条西\","
      "\"６丁目１－２アーバンネット札幌ビル２Ｆ\",\"札幌中央\",0,\"Kita 1-jo Nishi\",\"6-1-2 Kita "
      "1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8621\",1\r\n"
      "01424,\"0790397\",\"ｶﾏﾔﾃﾞﾝｷ ｶﾌﾞｼｷｶﾞｲｼﾔ "
      "ﾎﾂｶｲﾄﾞｳﾅｲｴｺｳｼﾞﾖｳ\",\"釜屋電機　株式会社　北海道奈井江工場\",\"北海道\",\"空知郡奈井江町\","
      "\"字奈井江\",\"９５５－１\",\"砂川\",0,\"\",\"\",0\r\n"
      "13101,\"1008370\",\"ﾌﾙｶﾜｳﾝﾕ ｶﾌﾞｼｷｶﾞｲｼﾔ "
      "ﾄｳｷﾖｳｴｲｷﾞﾖｳｼﾖ\",\"古河運輸　株式会社　東京営業所\",\"東京都\",\"千代田区\",\"大手町\","
      "\"２丁目６番４号\",\"銀座\",0,\"Otemachi\",\"2-6-4 Otemachi, Chiyoda-ku, Tokyo "
      "100-8370\",1\r\n"
      "13101,\"1008370\",\"ﾌﾙｶﾜｷｶｲｷﾝｿﾞｸ "
      "ｶﾌﾞｼｷｶﾞｲｼﾔ\",\"古河機械金属　株式会社\",\"東京都\",\"千代田区\",\"大手町\","
      "\"２丁目６番４号\",\"銀座\",0,\"Otemachi\",\"2-6-4 Otemachi, Chiyoda-ku, Tokyo "
      "100-8370\",1\r\n"
      "\x1A\x1A\x1A\x1A");
  struct Removed {
    std::string path;
    ~Removed() { std::filesystem::remove(path); }
  } removed{offices};
  auto* panel = Find<QFrame>("Panel1");
  auto* menu = Find<QMenu>("RecordMenu");
  auto* romanized = menu->findChild<QAction*>("CopyRomanizedAddress");
  auto* address = menu->findChild<QAction*>("CopyAddress");
  auto copied = [] { return QGuiApplication::clipboard()->text(); };
  // The boxes shown since the last look.
  qsizetype seen = 0;
  auto new_messages = [&] {
    const QStringList all = messages_.texts();
    const QStringList fresh = all.mid(seen);
    seen = all.size();
    return fresh;
  };
  auto search = [&](const QString& code) {
    Find<QLineEdit>("Edit1")->clear();
    TypeInEdit1(*form_, code);
    PressInEdit1(*form_, Qt::Key_Return);
  };

  ClickWidget(*form_, "RadioButton1");
  PickComboItem(*form_, 3);  // 郵便番号
  search("060-8621");
  EXPECT_EQ(new_messages(), QStringList{"事業所の郵便番号です"});
  EXPECT_EQ(Text("Label6"), "\"060-8621\"");
  EXPECT_EQ(Text("Label7"), "\"北海道\"");
  EXPECT_EQ(Text("Label8"), "\"札幌市中央区\"");
  EXPECT_EQ(Text("Label9"), "\"株式会社　日本経済新聞社　札幌支社\"");
  EXPECT_EQ(Text("Label10"), "北一条西６丁目１－２アーバンネット札幌ビル２Ｆ");
  for (const char* button : {"Button2", "Button3", "Button4"}) {
    EXPECT_FALSE(Find<QPushButton>(button)->isEnabled()) << button;
  }
  PressInEdit1(*form_, Qt::Key_Down);  // no step from an office
  EXPECT_EQ(Text("Label9"), "\"株式会社　日本経済新聞社　札幌支社\"");
  emit panel->customContextMenuRequested(QPoint(100, 60));
  ASSERT_TRUE(romanized->isEnabled());
  romanized->trigger();
  EXPECT_EQ(copied(), "6-1-2 Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-8621");
  address->trigger();
  EXPECT_EQ(copied(),
            "〒060-8621 北海道札幌市中央区北一条西６丁目１－２アーバンネット札幌ビル２Ｆ\n"
            "株式会社　日本経済新聞社　札幌支社");
  menu->hide();

  // Ten offices share 1008370 in the list (two here): the first is shown.
  search("1008370");
  EXPECT_EQ(
      new_messages(),
      QStringList{"事業所の郵便番号です\n同じ郵便番号の事業所が2件あります(最初の事業所を表示)"});
  EXPECT_EQ(Text("Label9"), "\"古河運輸　株式会社　東京営業所\"");

  // An office whose town the data file lacks: no romanized address to copy.
  search("0790397");
  new_messages();
  emit panel->customContextMenuRequested(QPoint(100, 60));
  EXPECT_FALSE(romanized->isEnabled());
  EXPECT_TRUE(address->isEnabled());
  menu->hide();

  // A record's code, a shorter code, and a code of neither, as ever.
  struct Case {
    const char* typed;
    QString town;
    bool found;
  };
  const Case cases[] = {
      {"0600042", "\"大通西（１～１９丁目）\"", true},
      {"060862", "", false},
      {"0609999", "", false},
  };
  for (const Case& c : cases) {
    search(c.typed);
    EXPECT_EQ(Text("Label9"), c.town) << c.typed;
    EXPECT_EQ(Find<QPushButton>("Button3")->isEnabled(), c.found) << c.typed;
    EXPECT_EQ(new_messages(), c.found ? QStringList{} : QStringList{Q(texts::kReadingNotFound)})
        << c.typed;
  }
}

TEST_F(Window, KanjiSearchListsTheMatchesCountsThemAndCopiesTheSelection) {
  PickComboItem(*form_, 12);
  EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), "東京都");
  TypeInEdit1(*form_, "世田谷区　奥沢");
  PressInEdit1(*form_, Qt::Key_Return);
  auto* memo = Find<QPlainTextEdit>("Memo1");
  EXPECT_EQ(memo->toPlainText(), "158-0083 東京都 世田谷区 奥沢");
  EXPECT_EQ(Text("Label13"), "検索数=1");
  EXPECT_TRUE(messages_.texts().isEmpty());

  // Select the list with the keyboard and copy it with the button.
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  ClickWidget(*form_, "Button5");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "158-0083 東京都 世田谷区 奥沢");
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));

  // The same Enter again shows the same list, not "nothing found".
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_EQ(memo->toPlainText(), "158-0083 東京都 世田谷区 奥沢");
  EXPECT_EQ(Text("Label13"), "検索数=1");
  EXPECT_TRUE(messages_.texts().isEmpty());
}

struct PastedCase {
  const char* name;
  const char* radio;  // the mode
  int item;           // ComboBox1's item: the field, or the prefecture
  const char* pasted;
  const char* label;  // where the result shows: a record label, or Memo1
  const char* shown;
};

class PastedText : public Window, public ::testing::WithParamInterface<PastedCase> {};

TEST_P(PastedText, LineEndsAndTabsCountAsBlanks) {
  const PastedCase& c = GetParam();
  if (std::string_view(c.radio) != "RadioButton3") ClickWidget(*form_, c.radio);
  PickComboItem(*form_, c.item);
  QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
  Find<QLineEdit>("Edit1")->paste();
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join("|").toStdString();
  if (std::string_view(c.label) == "Memo1") {
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), QString::fromUtf8(c.shown));
  } else {
    EXPECT_EQ(Text(c.label), QString::fromUtf8(c.shown));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PastedText,
    ::testing::Values(
        PastedCase{"RomajiTwoLines", "RadioButton1", 1, "setagaya\nokusawa", "Label6",
                   "\"158-0083\""},
        PastedCase{"KanaTab", "RadioButton2", 1, "ｾﾀｶﾞﾔｸ\tｵｸｻﾜ", "Label6", "\"158-0083\""},
        PastedCase{"PostalCodeWithLineEnd", "RadioButton1", 3, "1540001\r\n", "Label9", "\"池尻\""},
        PastedCase{"KanjiCell", "RadioButton3", 12, "奥沢\n", "Memo1",
                   "158-0083 東京都 世田谷区 奥沢"},
        PastedCase{"KanjiTwoCells", "RadioButton3", 12, "世田谷区\t奥沢", "Memo1",
                   "158-0083 東京都 世田谷区 奥沢"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, ArrowKeysOnTheRadioButtonsChooseTheModeAsAClickDoes) {
  auto* kanji = Find<QRadioButton>("RadioButton3");
  kanji->setFocus(Qt::TabFocusReason);
  QTest::keyClick(kanji, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Find<QRadioButton>("RadioButton1")->isChecked());
  EXPECT_TRUE(Shown("Label15")) << "the romaji mode";
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));

  // What is typed next is the search text.
  PickComboItem(*form_, 1);
  QTest::keyClicks(Focused(), "setagaya");
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(Text("Label8"), "\"世田谷区\"");

  auto* romaji = Find<QRadioButton>("RadioButton1");
  romaji->setFocus(Qt::TabFocusReason);
  QTest::keyClick(romaji, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Find<QRadioButton>("RadioButton2")->isChecked());
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));
}

TEST_F(Window, TheRecordPanelTakesTheFocusByTabAndOpensItsMenuFromTheKeyboard) {
  auto* menu = Find<QMenu>("RecordMenu");
  auto* radio2 = Find<QRadioButton>("RadioButton2");
  // Covered by the kanji list, the panel is passed over.
  radio2->setFocus(Qt::TabFocusReason);
  QTest::keyClick(radio2, Qt::Key_Tab);
  EXPECT_EQ(Focused(), Find<QWidget>("Memo1"));

  ClickWidget(*form_, "RadioButton1");
  PickComboItem(*form_, 3);
  TypeInEdit1(*form_, "1540001");
  PressInEdit1(*form_, Qt::Key_Return);
  radio2->setFocus(Qt::TabFocusReason);
  QTest::keyClick(radio2, Qt::Key_Tab);
  QWidget* panel = Find<QWidget>("Panel1");
  ASSERT_EQ(Focused(), panel);

  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Key key : {Key{Qt::Key_F10, Qt::ShiftModifier}, Key{Qt::Key_Menu, Qt::NoModifier}}) {
    QTest::keyClick(panel, key.key, key.modifiers);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->findChild<QAction*>("CopyAddress")->isEnabled());
    EXPECT_TRUE(panel->rect().contains(panel->mapFromGlobal(menu->pos())));
    menu->hide();
  }
  QTest::keyClick(panel, Qt::Key_F10);  // without Shift: not the menu
  EXPECT_FALSE(menu->isVisible());
}

TEST_F(Window, TheDropDownListHasReadableRowsAsManyAsTheScreenHolds) {
  auto* combo = Find<QComboBox>("ComboBox1");
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  const int row = list->visualRect(combo->model()->index(0, 0)).height();
  EXPECT_GE(row, combo->fontMetrics().height() * 4 / 3) << "rows with room between them";

  // Rows whole, as many as fit on the screen beside the box.
  const QRect screen = combo->screen()->availableGeometry();
  const QRect popup(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
  EXPECT_TRUE(screen.contains(popup));
  int whole = 0;
  while (whole < combo->count() &&
         list->visualRect(combo->model()->index(whole, 0)).bottom() < list->viewport()->height()) {
    ++whole;
  }
  EXPECT_EQ(list->visualRect(combo->model()->index(whole, 0)).top(), list->viewport()->height())
      << "no row cut in half";
  const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
  const int room = std::max(screen.bottom() - box.bottom(), box.top() - screen.top());
  EXPECT_GE(whole, std::min(combo->count(), room / row - 1));
  combo->hidePopup();
}

TEST_F(Window, MessageBoxesAreInTheFormsFont) {
  ClickWidget(*form_, "RadioButton1");
  PickComboItem(*form_, 1);
  TypeInEdit1(*form_, "zzz");
  PressInEdit1(*form_, Qt::Key_Return);
  ASSERT_EQ(messages_.shown().size(), 1u);
  const QFontInfo font(messages_.shown()[0].font);
  EXPECT_EQ(font.family(), "IPAPGothic");
  EXPECT_EQ(font.pixelSize(), 12);
}

TEST(QtTexts, AreJapaneseUnderAJapaneseLocale) {
  QTranslator* japanese =
      qt_support::InstallQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Japanese));
  ASSERT_NE(japanese, nullptr) << "qtbase_ja.qm (qt6-translations-l10n)";
  QLineEdit edit;
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  EXPECT_TRUE(texts.join("|").contains("元に戻す")) << texts.join("|").toStdString();
  EXPECT_TRUE(texts.join("|").contains("貼り付け")) << texts.join("|").toStdString();
  QCoreApplication::removeTranslator(japanese);
  delete japanese;
  EXPECT_EQ(qt_support::InstallQtTranslations(*QCoreApplication::instance(), QLocale::c()),
            nullptr);
}

TEST_F(Window, AboutBoxNamesTheProgramItsRecordFileAndTheTerms) {
  auto* about = Find<QMenu>("RecordMenu")->findChild<QAction*>("About");
  ASSERT_NE(about, nullptr);
  // Reached from the record panel's menu, and from Memo1's, which covers
  // the panel in the kanji mode.
  auto* memo = Find<QPlainTextEdit>("Memo1");
  emit memo->customContextMenuRequested(QPoint(20, 20));
  auto* memo_menu = form_->findChild<QMenu*>("MemoMenu");
  ASSERT_NE(memo_menu, nullptr);
  EXPECT_TRUE(memo_menu->actions().contains(about));
  EXPECT_TRUE(memo_menu->actions().first()->text().contains("Copy")) << "the memo's own menu first";
  memo_menu->close();

  about->trigger();
  ASSERT_EQ(messages_.shown().size(), 1u);
  const novark::testing::ShownBox& box = messages_.shown()[0];
  EXPECT_EQ(box.title, "novarkについて");
  EXPECT_EQ(box.parent, form_.get());
  const QString record_file =
      QFileInfo(QString::fromStdString(LocateDataFile({*data_dir_, "", ""}).path))
          .absoluteFilePath();
  EXPECT_EQ(box.text, "novark " NOVARK_VERSION "\n住所を読みで探す\n\nレコードファイル:\n" +
                          record_file +
                          "\n郵便番号データの日付: 不明\n\nライセンス: MIT License\n"
                          "郵便番号データ: 日本郵便株式会社 (自由に使用・再配布できます)");

  // Where the list's date is known, the box gives it.
  AboutFacts dated = AboutFactsFor(LocateDataFile({*data_dir_, "", ""}).path);
  dated.list_date = "2026-06-05";
  EXPECT_TRUE(AboutText(dated).contains("\n郵便番号データの日付: 2026-06-05\n"));
}

struct EnterKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
const EnterKey kEnterKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                               {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}};

TEST_F(Window, EnterOnAFocusedButtonPressesItAsSpaceDoes) {
  ClickWidget(*form_, "RadioButton1");
  PickComboItem(*form_, 1);
  TypeInEdit1(*form_, "setagaya");
  PressInEdit1(*form_, Qt::Key_Return);
  ASSERT_EQ(Text("Label10"), "レコード位置＝ 39857");

  auto* next = Find<QPushButton>("Button3");
  int expected = 39857;
  for (const EnterKey& enter : kEnterKeys) {
    SCOPED_TRACE(enter.name);
    next->setFocus(Qt::TabFocusReason);
    QTest::keyClick(next, enter.key, enter.modifiers);
    EXPECT_EQ(Text("Label10"), QString("レコード位置＝ %1").arg(++expected));
  }
  // Back to the first match, from the button the user tabbed to.
  auto* back = Find<QPushButton>("Button4");
  back->setFocus(Qt::TabFocusReason);
  QTest::keyClick(back, Qt::Key_Return);
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 39857");
  // An auto-repeated Enter held down presses nothing more.
  next->setFocus(Qt::TabFocusReason);
  QTest::sendKeyEvent(QTest::Press, next, Qt::Key_Return, QString(), Qt::NoModifier);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(next, &repeat);
  EXPECT_EQ(Text("Label10"), "レコード位置＝ 39858");
  EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join("|").toStdString();
}

// Types `text` into the focused ComboBox1, one key at a time, as a Japanese
// keyboard layout or an input method sends it.
void TypeInCombo(QComboBox* combo, const QString& text) {
  for (QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

class PrefecturePicker : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    combo_ = Find<QComboBox>("ComboBox1");
    combo_->setFocus(Qt::MouseFocusReason);  // a click into the field
    ASSERT_TRUE(InCombo());
  }
  bool InCombo() { return Focused() == combo_ || combo_->isAncestorOf(Focused()); }
  QComboBox* combo_ = nullptr;
};

TEST_F(PrefecturePicker, TypingCompletesToAPrefectureAndEnterAcceptsIt) {
  QTest::keyClick(combo_, Qt::Key_A, Qt::ControlModifier);
  TypeInCombo(combo_, "東");
  EXPECT_EQ(combo_->currentText(), "東京都") << "the completion is offered";
  EXPECT_EQ(combo_->lineEdit()->selectedText(), "京都");
  TypeInCombo(combo_, "京都");
  EXPECT_EQ(combo_->currentText(), "東京都");
  EXPECT_TRUE(InCombo()) << "typing keeps the focus in the field";
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "");

  // Opening and closing the list adds nothing.
  combo_->showPopup();
  combo_->hidePopup();
  EXPECT_EQ(combo_->count(), 47);

  QTest::keyClick(combo_, Qt::Key_Return);
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));
  EXPECT_EQ(combo_->currentIndex(), 12);
  EXPECT_EQ(form_->ComboItemIndex(), 12);
  EXPECT_EQ(combo_->count(), 47);
  TypeInEdit1(*form_, "世田谷区　奥沢");
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "158-0083 東京都 世田谷区 奥沢");
  EXPECT_EQ(Text("Label13"), "検索数=1");
  EXPECT_TRUE(messages_.texts().isEmpty());
}

TEST_F(PrefecturePicker, BackspaceTakesTheCompletionAwayAndEnterStillCompletes) {
  QTest::keyClick(combo_, Qt::Key_A, Qt::ControlModifier);
  TypeInCombo(combo_, "福");
  EXPECT_EQ(combo_->currentText(), "福島県") << "the first prefecture of the list";
  QTest::keyClick(combo_, Qt::Key_Backspace);
  EXPECT_EQ(combo_->currentText(), "福");
  TypeInCombo(combo_, "岡");
  EXPECT_EQ(combo_->currentText(), "福岡県");
  QTest::keyClick(combo_, Qt::Key_Backspace);
  QTest::keyClick(combo_, Qt::Key_Backspace);
  EXPECT_EQ(combo_->currentText(), "福");
  QTest::keyClick(combo_, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(combo_->currentText(), "福島県");
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));

  // Typed over afresh, the field completes again.
  combo_->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(combo_, Qt::Key_A, Qt::ControlModifier);
  TypeInCombo(combo_, "北");
  EXPECT_EQ(combo_->currentText(), "北海道");
}

TEST_F(PrefecturePicker, TextOfNoPrefectureIsSaidSoAndStaysUntilTheFieldIsLeft) {
  QTest::keyClick(combo_, Qt::Key_A, Qt::ControlModifier);
  TypeInCombo(combo_, "東京");
  QTest::keyClick(combo_, Qt::Key_Return);
  ASSERT_EQ(combo_->currentText(), "東京都");
  combo_->setFocus(Qt::MouseFocusReason);

  QTest::keyClick(combo_, Qt::Key_A, Qt::ControlModifier);
  TypeInCombo(combo_, "xyz");
  EXPECT_EQ(combo_->currentText(), "xyz");
  EXPECT_EQ(QToolTip::text(), "一致する都道府県がありません");
  QTest::keyClick(combo_, Qt::Key_Return);
  EXPECT_EQ(combo_->currentText(), "xyz") << "kept, to be corrected";
  EXPECT_EQ(combo_->lineEdit()->selectedText(), "xyz");
  EXPECT_EQ(QToolTip::text(), "一致する都道府県がありません");
  EXPECT_EQ(form_->ComboItemIndex(), -1);
  EXPECT_TRUE(InCombo());
  EXPECT_TRUE(messages_.texts().isEmpty());
  combo_->showPopup();
  combo_->hidePopup();
  EXPECT_EQ(combo_->count(), 47);

  // Leaving the field gives the text of no prefecture up for the selected one.
  Find<QWidget>("Button5")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(combo_->currentText(), "東京都");
  EXPECT_EQ(form_->ComboItemIndex(), 12);

  // Leaving the field accepts what it completed to, the focus going its way.
  combo_->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(combo_, Qt::Key_A, Qt::ControlModifier);
  TypeInCombo(combo_, "沖");
  Find<QWidget>("Button5")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(form_->ComboItemIndex(), 46);
  EXPECT_EQ(combo_->currentText(), "沖縄県");
  EXPECT_EQ(Focused(), Find<QWidget>("Button5"));
}

TEST_F(PrefecturePicker, AReadingTypedInKanaOrRomajiChoosesItsPrefecture) {
  struct Case {
    const char* typed;
    const char* prefecture;
    int index;
  };
  const Case cases[] = {
      {"とうきょう", "東京都", 12}, {"トウキョウ", "東京都", 12}, {"tokyo", "東京都", 12},
      {"kyoto", "京都府", 25},      {"おおさか", "大阪府", 27},   {"Hokkaido", "北海道", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    combo_->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(combo_, Qt::Key_A, Qt::ControlModifier);
    TypeInCombo(combo_, QString::fromUtf8(c.typed));
    EXPECT_EQ(combo_->currentText(), QString::fromUtf8(c.typed)) << "the reading stays as typed";
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.prefecture)) << "what it reads as is shown";
    QTest::keyClick(combo_, Qt::Key_Return);
    EXPECT_EQ(combo_->currentText(), QString::fromUtf8(c.prefecture));
    EXPECT_EQ(form_->ComboItemIndex(), c.index);
    EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));
  }
  TypeInEdit1(*form_, "奥沢");
  PressInEdit1(*form_, Qt::Key_Return);
  EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(),
            "047-0013 北海道 小樽市 奥沢\n049-4155 北海道 瀬棚郡今金町 奥沢");
  EXPECT_EQ(Text("Label13"), "検索数=2");
}

TEST_F(PrefecturePicker, UpAndDownStepThroughThePrefecturesAndKeepTheFocus) {
  Viewer& viewer = form_->viewer();
  QTest::keyClick(combo_, Qt::Key_Up);  // at the first prefecture already
  EXPECT_EQ(combo_->currentText(), "北海道");
  for (int i = 0; i < 12; ++i) QTest::keyClick(combo_, Qt::Key_Down);
  EXPECT_EQ(combo_->currentText(), "東京都");
  EXPECT_TRUE(InCombo());
  EXPECT_EQ(viewer.SearchField, 7) << "each step seeks its prefecture";
  QTest::keyClick(combo_, Qt::Key_Down);
  QTest::keyClick(combo_, Qt::Key_Up);
  EXPECT_EQ(combo_->currentText(), "東京都");
  EXPECT_TRUE(InCombo());
  EXPECT_EQ(combo_->count(), 47);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "");

  // The listing is of the prefecture stepped to.
  Find<QWidget>("Edit1")->setFocus(Qt::MouseFocusReason);
  TypeInEdit1(*form_, "奥沢");
  PressInEdit1(*form_, Qt::Key_Return);
  const QString list = Find<QPlainTextEdit>("Memo1")->toPlainText();
  EXPECT_TRUE(list.startsWith("158-0083 東京都 世田谷区 奥沢")) << list.toStdString();

  // Stepping on clears the list, as a pick does.
  combo_->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(combo_, Qt::Key_Down);
  EXPECT_EQ(combo_->currentText(), "神奈川県");
  EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "");
}

TEST_F(Window, ReadingModesKeepTheirComboAsBefore) {
  // Outside the kanji mode the arrows pick the item and OnChange moves the focus.
  ClickWidget(*form_, "RadioButton1");
  auto* combo = Find<QComboBox>("ComboBox1");
  combo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentText(), "市町村区名");
  EXPECT_EQ(form_->viewer().SearchField, 17);
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));
}

TEST_F(Window, DestroyingTheFormWithTextTypedInTheComboRaisesNothingMore) {
  // The field loses the focus while the form is destroyed, and Qt then picks
  // the item the text names; the Viewer is gone by then (the sanitizer build
  // stops here if anything reaches it).
  ClickWidget(*form_, "RadioButton1");
  auto* combo = Find<QComboBox>("ComboBox1");
  combo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(combo->lineEdit(), "abc");
  combo->setFocus(Qt::MouseFocusReason);
  combo->lineEdit()->setText(combo->itemText(2));
  form_.reset();
  EXPECT_TRUE(messages_.texts().isEmpty());
}

TEST_F(Window, KanjiListingOpensAtItsFirstLine) {
  TypeInEdit1(*form_, "市");  // in 北海道, selected at start
  PressInEdit1(*form_, Qt::Key_Return);
  auto* memo = Find<QPlainTextEdit>("Memo1");
  const int lines = memo->document()->blockCount();
  ASSERT_GT(lines, 1000);
  EXPECT_EQ(Text("Label13"), QString("検索数=%1").arg(lines));
  EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
  EXPECT_EQ(memo->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
  EXPECT_TRUE(memo->document()->firstBlock().text().startsWith("0"))
      << memo->document()->firstBlock().text().toStdString();
}

TEST_F(Window, CopyPutsPlainTextOnlyOnTheClipboard) {
  PickComboItem(*form_, 12);
  TypeInEdit1(*form_, "世田谷区 沢");
  PressInEdit1(*form_, Qt::Key_Return);
  auto* memo = Find<QPlainTextEdit>("Memo1");
  const QString list = memo->toPlainText();
  ASSERT_GT(list.count('\n'), 0);

  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  ClickWidget(*form_, "Button5");
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->formats(), QStringList{"text/plain"});
  EXPECT_EQ(copied->text(), list);

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
  copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->formats(), QStringList{"text/plain"});
  EXPECT_EQ(copied->text(), list);
}

TEST_F(Window, RightClickOnTheRecordCopiesItsAddressAsPlainText) {
  auto* panel = Find<QFrame>("Panel1");
  auto* menu = Find<QMenu>("RecordMenu");
  auto* romanized = menu->findChild<QAction*>("CopyRomanizedAddress");
  auto* address = menu->findChild<QAction*>("CopyAddress");
  ASSERT_TRUE(romanized && address);
  EXPECT_EQ(romanized->text(), "ローマ字住所をコピー");
  EXPECT_EQ(address->text(), "住所をコピー");

  ClickWidget(*form_, "RadioButton1");
  emit panel->customContextMenuRequested(QPoint(100, 60));  // no record shown yet
  EXPECT_FALSE(romanized->isEnabled());
  menu->hide();

  PickComboItem(*form_, 3);  // 郵便番号
  TypeInEdit1(*form_, "1540001");
  PressInEdit1(*form_, Qt::Key_Return);
  ASSERT_EQ(Text("Label9"), "\"池尻\"");
  emit panel->customContextMenuRequested(QPoint(100, 60));
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(romanized->isEnabled());
  romanized->trigger();
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->formats(), QStringList{"text/plain"});
  EXPECT_EQ(copied->text(), "Ikejiri, Setagaya-ku, Tokyo 154-0001");
  address->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "〒154-0001 東京都世田谷区池尻");
  menu->hide();
  // Nothing else in the window changed.
  EXPECT_EQ(Text("Label9"), "\"池尻\"");

  // A town the list splits over three lines: the second line shown copies
  // the whole town, not the piece of its note that line holds.
  Find<QLineEdit>("Edit1")->clear();
  TypeInEdit1(*form_, "0660005");
  PressInEdit1(*form_, Qt::Key_Return);
  PressInEdit1(*form_, Qt::Key_Down);
  ASSERT_EQ(Text("Label10"), "レコード位置＝ 3093");
  emit panel->customContextMenuRequested(QPoint(100, 60));
  address->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "〒066-0005 北海道千歳市協和");
  romanized->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Kyowa, Chitose-shi, Hokkaido 066-0005");
  menu->hide();

  // After a search that found nothing there is no record to copy.
  TypeInEdit1(*form_, "9");
  PressInEdit1(*form_, Qt::Key_Return);
  emit panel->customContextMenuRequested(QPoint(100, 60));
  EXPECT_FALSE(romanized->isEnabled());
  EXPECT_FALSE(address->isEnabled());
  menu->hide();
  EXPECT_EQ(messages_.texts(), QStringList{Q(texts::kReadingNotFound)});
}

// Runs `show` and returns what the message box it showed looked like.
struct ShownBox {
  QString title;
  QString text;
  QSize size;
  int title_room = 0;  // what the title alone takes in the box's font
  bool text_fits = false;
};
template <typename Show>
ShownBox WithBox(MessageRecorder& boxes, Show show) {
  ShownBox seen;
  boxes.inspect = [&](QMessageBox& box) {
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.size = box.size();
    seen.title_room = box.fontMetrics().horizontalAdvance(seen.title);
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    seen.text_fits = label != nullptr && label->width() >= label->minimumSizeHint().width() &&
                     label->height() >= (label->wordWrap() ? label->heightForWidth(label->width())
                                                           : label->sizeHint().height());
  };
  show();
  boxes.inspect = nullptr;
  return seen;
}

TEST_F(Window, MessageBoxShowsItsWholeTitleAndTextInTheFontItIsShownIn) {
  ClickWidget(*form_, "RadioButton1");
  PickComboItem(*form_, 1);
  TypeInEdit1(*form_, "zzz");
  // Over the form, in the form's font.
  ShownBox box = WithBox(messages_, [&] { PressInEdit1(*form_, Qt::Key_Return); });
  EXPECT_EQ(box.text, Q(texts::kReadingNotFound));
  EXPECT_EQ(box.title, "novark_window_test");
  // Beside the title: the window icon and the title bar's buttons.
  EXPECT_GE(box.size.width(), box.title_room + 100) << box.size.width();
  EXPECT_TRUE(box.text_fits);

  // Before any window is shown, in the application's font, however large.
  const QFont font = QApplication::font();
  QFont large = font;
  large.setPixelSize(24);
  QApplication::setFont(large);
  char empty[] = "/tmp/novark-empty-XXXXXX";
  ASSERT_NE(::mkdtemp(empty), nullptr);
  box = WithBox(messages_, [&] {
    TForm1 unopened;
    EXPECT_FALSE(unopened.Create(LocateDataFile({empty, "", ""}).path));
  });
  QApplication::setFont(font);
  std::filesystem::remove(empty);
  EXPECT_TRUE(box.text.startsWith(Q(texts::kDataFileOpenError)));
  EXPECT_EQ(QFontInfo(messages_.shown().back().font).pixelSize(), 24);
  EXPECT_GE(box.size.width(), box.title_room + 100) << box.size.width();
  EXPECT_TRUE(box.text_fits);
}

TEST_F(Window, KanjiModeAfterAReadingModeShowsItsTitlesAndListsSeveralLines) {
  ClickWidget(*form_, "RadioButton1");
  ClickWidget(*form_, "RadioButton3");
  EXPECT_EQ(Text("Label1"), Q(texts::kLabel1Kanji));
  EXPECT_EQ(Text("Label11"), Q(texts::kLabel11Kanji));
  EXPECT_FALSE(Shown("Button2"));
  EXPECT_TRUE(Shown("Memo1"));

  PickComboItem(*form_, 12);
  TypeInEdit1(*form_, "世田谷区 沢");
  PressInEdit1(*form_, Qt::Key_Return);
  const QStringList lines = Find<QPlainTextEdit>("Memo1")->toPlainText().split('\n');
  EXPECT_GT(lines.size(), 1);
  for (const QString& line : lines) {
    EXPECT_TRUE(line.contains(" 東京都 世田谷区 ") && line.contains("沢")) << line.toStdString();
  }
  EXPECT_EQ(Text("Label13"), QString("検索数=%1").arg(lines.size()));
}

TEST_F(Window, ComboBoxRaisesClickChangeAndDropDownAsTheUserActs) {
  Viewer& viewer = form_->viewer();
  auto* combo = Find<QComboBox>("ComboBox1");
  auto* memo = Find<QPlainTextEdit>("Memo1");

  // The program's selection of item 0 in a mode switch raises nothing.
  ClickWidget(*form_, "RadioButton1");
  EXPECT_EQ(viewer.SearchField, 0);

  // A pick runs ComboBox1Click (the fields) and ComboBox1Change (focus).
  PickComboItem(*form_, 2);  // 条丁目名
  EXPECT_EQ(viewer.SearchField, 18);
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));

  // Typing in the field runs ComboBox1Change alone and deselects the item.
  QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(combo->lineEdit(), "ab");
  EXPECT_EQ(Focused(), Find<QWidget>("Edit1"));
  EXPECT_EQ(combo->currentText(), "ab");
  EXPECT_EQ(form_->ComboItemIndex(), -1);
  TypeInEdit1(*form_, "x");  // applies the selection again: none, so no change
  EXPECT_EQ(viewer.SearchField, 18);

  // Opening the list appends the typed text, once.
  combo->showPopup();
  combo->hidePopup();
  combo->showPopup();
  combo->hidePopup();
  ASSERT_EQ(combo->count(), 5);
  EXPECT_EQ(combo->itemText(4), "ab");

  // In the kanji mode, a pick seeks the prefecture and clears the list.
  ClickWidget(*form_, "RadioButton3");
  PickComboItem(*form_, 12);
  TypeInEdit1(*form_, "奥沢");
  PressInEdit1(*form_, Qt::Key_Return);
  ASSERT_FALSE(memo->toPlainText().isEmpty());
  PickComboItem(*form_, 13);
  EXPECT_EQ(memo->toPlainText(), "");
  EXPECT_EQ(viewer.SearchField, 7);
}

TEST_F(Window, OnlyTheUsersChangesToEdit1ApplyTheSelection) {
  Viewer& viewer = form_->viewer();
  TypeInEdit1(*form_, "奥");  // kanji mode: the change seeks the prefecture
  EXPECT_EQ(viewer.SearchField, 7);
  EXPECT_TRUE(Find<QLineEdit>("Edit1")->isModified());

  ClickWidget(*form_, "RadioButton2");  // empties Edit1: the program's change
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "");
  EXPECT_EQ(viewer.SearchField, 7);
  TypeInEdit1(*form_, "ｾ");
  EXPECT_EQ(viewer.SearchField, 4);  // item 0 in the kana mode
}

TEST_F(Window, ClosingRunsFormCloseWhicheverWayTheWindowCloses) {
  ClickWidget(*form_, "Button1");
  EXPECT_FALSE(form_->isVisible());
  EXPECT_FALSE(form_->viewer().DataFile.is_open());

  // The title bar's close button and the system menu close the window too.
  TForm1 second;
  ASSERT_TRUE(second.Create(LocateDataFile({*data_dir_, "", ""}).path));
  second.show();
  ASSERT_TRUE(second.close());
  EXPECT_FALSE(second.viewer().DataFile.is_open());
}

// A form whose first message box throws instead, as a full disk or a lost
// allocation would throw from inside a handler.
class ThrowingForm : public TForm1 {
 public:
  void ShowMessage(std::string_view text) override {
    if (!std::exchange(thrown, true)) throw std::runtime_error("disk gone");
    TForm1::ShowMessage(text);
  }
  bool thrown = false;
};

TEST(WindowWithAFault, ExceptionInAHandlerIsShownWithItsTextInsteadOfEndingTheProcess) {
  const std::string dir = ConvertLinesIntoTempDir(
      {R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢",0,0,1,0,0,0)"});
  ASSERT_FALSE(dir.empty());
  MessageRecorder messages;
  ThrowingForm form;
  ASSERT_TRUE(form.Create(LocateDataFile({dir, "", ""}).path));
  form.show();
  ClickWidget(form, "RadioButton1");
  PickComboItem(form, 1);
  TypeInEdit1(form, "zzz");
  PressInEdit1(form, Qt::Key_Return);  // "not found" throws from the box
  EXPECT_TRUE(form.thrown);
  EXPECT_EQ(messages.texts(), QStringList{"disk gone"});
  std::filesystem::remove_all(dir);
}

// The record panel tells the date of the list the data file was made from,
// as the converter kept it beside the file; a date file of another record
// file (another size) tells nothing.
TEST(WindowWithData, RecordPanelTooltipGivesTheListsDateKeptBesideTheDataFile) {
  const std::string dir = ConvertLinesIntoTempDir(
      {R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢",0,0,1,0,0,0)"});
  ASSERT_FALSE(dir.empty());
  const std::string data = dir + "/NOVARK2.CSV";
  const auto size = std::filesystem::file_size(data);
  const struct {
    std::uint64_t size_in_date_file;
    const char* tooltip;
  } cases[] = {{size, "データ: 2026年6月5日"}, {size + 1, ""}};
  for (const auto& c : cases) {
    std::ofstream(dir + "/NOVARK2.date") << "2026-06-05 " << c.size_in_date_file << "\n";
    TForm1 form;
    ASSERT_TRUE(form.Create(LocateDataFile({dir, "", ""}).path));
    EXPECT_EQ(form.findChild<QFrame*>("Panel1")->toolTip(), Q(c.tooltip));
    EXPECT_EQ(form.ListDateText(), *c.tooltip ? "2026年6月5日" : "");
  }
  std::filesystem::remove_all(dir);
}

TEST(WindowWithoutData, MissingDataFileShowsItsMessageAndTheWindowIsNotShown) {
  MessageRecorder messages;
  char pattern[] = "/tmp/novark-empty-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  TForm1 form;
  EXPECT_FALSE(form.Create(LocateDataFile({pattern, "", ""}).path));
  EXPECT_EQ(messages.texts(), QStringList{Q(texts::kDataFileOpenError)});
  EXPECT_FALSE(form.isVisible());
  std::filesystem::remove_all(pattern);
}

// The whole bytes of a file.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empties the file and writes `bytes` into it, in place, as a copy over it (cp) does.
void RewriteInPlace(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A window on the record file in `dir` (one converted from crafted lines),
// shown as a user sees it.
void OpenShown(TForm1& form, const std::string& dir) {
  ASSERT_FALSE(dir.empty()) << "the crafted lines did not convert";
  ASSERT_TRUE(form.Create(LocateDataFile({dir, "", ""}).path));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

TEST(WindowOnCraftedData, ControlBytesInTheDataAreShownAsTheirPictures) {
  // A town that would retitle a terminal and clear its screen.
  const QString town = QString::fromUtf8("\x1b]0;OWNED\x07\x1b[2J\x7f");
  const QString line =
      QString::fromUtf8(
          R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区",")") +
      town + R"(",0,0,1,0,0,0)";
  const std::string dir = ConvertLinesIntoTempDir({line});
  MessageRecorder messages;
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(OpenShown(form, dir));
  const QString shown = QString::fromUtf8("␛]0;OWNED␇␛[2J␡");

  ClickWidget(form, "RadioButton1");
  PickComboItem(form, 2);  // 条丁目名
  TypeInEdit1(form, "okusawa");
  PressInEdit1(form, Qt::Key_Return);
  EXPECT_EQ(Caption(form, "Label9"), "\"" + shown + "\"");

  ClickWidget(form, "RadioButton3");
  PickComboItem(form, 12);  // 東京都
  TypeInEdit1(form, "世田谷区");
  PressInEdit1(form, Qt::Key_Return);
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
            "158-0083 東京都 世田谷区 " + shown);
  EXPECT_FALSE(form.grab().isNull());
  EXPECT_TRUE(messages.texts().isEmpty());
}

// Every copy of the window puts the pictures on the clipboard, never the
// control bytes: a town that ends a terminal's bracketed paste (ESC [201~),
// erases the line (^U), types a command and runs it (^O) is pasted as text.
TEST(WindowOnCraftedData, EveryCopyPutsThePicturesOnTheClipboardNeverControlBytes) {
  const QString town = QString::fromUtf8("池尻\x1b[201~\x15touch /tmp/owned\x0f\x7f");
  const QString shown = QString::fromUtf8("池尻␛[201~␕touch /tmp/owned␏␡");
  const QString line =
      QString::fromUtf8(
          R"(13112,"154  ","1540001","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｲｹｼﾞﾘ","東京都","世田谷区",")") +
      town + R"(",0,0,0,0,0,0)";
  const std::string dir = ConvertLinesIntoTempDir({line});
  MessageRecorder messages;
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(OpenShown(form, dir));
  auto copied = [] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->text() : QString("(nothing)");
  };
  auto no_control = [](const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) {
      return (c.unicode() < 0x20 && c != u'\n') || c.unicode() == 0x7F;
    });
  };

  // The record menu's two items.
  ClickWidget(form, "RadioButton1");
  PickComboItem(form, 3);  // 郵便番号
  TypeInEdit1(form, "1540001");
  PressInEdit1(form, Qt::Key_Return);
  auto* menu = form.findChild<QMenu*>("RecordMenu");
  ASSERT_NE(menu, nullptr);
  emit form.findChild<QFrame*>("Panel1")->customContextMenuRequested(QPoint(100, 60));
  QGuiApplication::clipboard()->clear();
  menu->findChild<QAction*>("CopyAddress")->trigger();
  EXPECT_EQ(copied(), "〒154-0001 東京都世田谷区" + shown);
  QGuiApplication::clipboard()->clear();
  menu->findChild<QAction*>("CopyRomanizedAddress")->trigger();
  EXPECT_TRUE(no_control(copied())) << copied().toStdString();
  EXPECT_NE(copied(), "(nothing)");
  menu->hide();

  // The English address dialog's area and its コピー buttons.
  EnglishAddressDialog* dialog = OpenEnglishAddress(form);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->findChild<QLabel*>("Area")->text().contains(shown));
  for (int i = 0; i < EnglishAddressDialog::kFieldCount; ++i) {
    auto* copy = dialog->findChild<QPushButton*>(QStringLiteral("Copy%1").arg(i));
    if (!copy->isEnabled()) continue;
    QGuiApplication::clipboard()->clear();
    copy->click();
    EXPECT_TRUE(no_control(copied())) << i << ": " << copied().toStdString();
  }
  dialog->close();

  // The list's コピー button and Ctrl+C.
  ClickWidget(form, "RadioButton3");
  PickComboItem(form, 12);  // 東京都
  TypeInEdit1(form, "世田谷区");
  PressInEdit1(form, Qt::Key_Return);
  auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  ClickWidget(form, "Button5");
  EXPECT_EQ(copied(), "154-0001 東京都 世田谷区 " + shown);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copied(), "154-0001 東京都 世田谷区 " + shown);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(WindowOnAChangingDataFile, EmptyAtStartThenWrittenThenRewrittenUnderTheRecordShown) {
  MessageRecorder messages;
  const QString setagaya =
      R"(13112,"154  ","1540000","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","東京都","世田谷区","以下に掲載がない場合",0,0,0,0,0,0)";
  const QString chiyoda =
      R"(13101,"100  ","1000000","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","東京都","千代田区","以下に掲載がない場合",0,0,0,0,0,0)";
  const std::string dir = ConvertLinesIntoTempDir({setagaya});
  const std::string other = ConvertLinesIntoTempDir({chiyoda, setagaya});
  ASSERT_FALSE(dir.empty() || other.empty());
  const std::string path = LocateDataFile({dir, "", ""}).path;
  const std::string written = Bytes(path);
  RewriteInPlace(path, "");  // a file cut to nothing
  {
    TForm1 form;
    ASSERT_TRUE(form.Create(LocateDataFile({dir, "", ""}).path));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(messages.texts().isEmpty());

    // The kanji mode lists nothing and says so only by its count.
    PickComboItem(form, 12);  // 東京都
    TypeInEdit1(form, "世田谷区");
    PressInEdit1(form, Qt::Key_Return);
    EXPECT_EQ(Caption(form, "Label13"), "検索数=0");
    EXPECT_TRUE(messages.texts().isEmpty());

    // A reading finds nothing; the arrows show nothing.
    ClickWidget(form, "RadioButton1");
    PickComboItem(form, 1);  // 市町村区名
    TypeInEdit1(form, "setagaya");
    PressInEdit1(form, Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{Q(texts::kReadingNotFound)});
    PressInEdit1(form, Qt::Key_Down);
    PressInEdit1(form, Qt::Key_Up);
    EXPECT_EQ(Caption(form, "Label10"), "");

    // The conversion has written its record: the same Enter finds it.
    RewriteInPlace(path, written);
    PressInEdit1(form, Qt::Key_Return);
    EXPECT_EQ(Caption(form, "Label8"), "\"世田谷区\"");
    EXPECT_EQ(Caption(form, "Label10"), "レコード位置＝ 1");

    // Another conversion rewrites the file under the record shown.
    RewriteInPlace(path, Bytes(LocateDataFile({other, "", ""}).path));
    PressInEdit1(form, Qt::Key_Down);
    EXPECT_EQ(messages.texts().last(), Q(texts::kDataFileChanged));
    for (const char* label : {"Label6", "Label7", "Label8", "Label9", "Label10"}) {
      EXPECT_EQ(Caption(form, label), "") << label;
    }
    EXPECT_FALSE(form.findChild<QPushButton*>("Button3")->isEnabled());
    ClickWidget(form, "Button4");  // back to the first match: in the new file
    EXPECT_EQ(Caption(form, "Label8"), "\"世田谷区\"");
    EXPECT_EQ(Caption(form, "Label10"), "レコード位置＝ 2");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor stayed";
  }
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace novark::viewer
