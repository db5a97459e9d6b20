#include "viewer/app/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <algorithm>

#include "address/business_offices.h"
#include "format/list_date.h"
#include "qt-support/enter_key.h"
#include "qt-support/exception_guard.h"
#include "qt-support/form_font.h"
#include "qt-support/message_box.h"
#include "qt-support/shown_text.h"
#include "qt-support/sjis_text.h"
#include "viewer/app/form_controls.h"
#include "viewer/app/prefecture_picker.h"
#include "viewer/app/record_menu.h"
#include "viewer/core/texts.h"

namespace novark::viewer {
namespace {

constexpr int kClientWidth = 496;
constexpr int kClientHeight = 316;

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kPurple(128, 0, 128);

QString ToQt(std::string_view sjis_text) {
  return qt_support::FromSjis(sjis_text);
}
// Text from the data file, for a label or the list: control bytes (a
// crafted list can carry ESC, BEL and the like into the record file) are
// shown as their visible pictures (␛, ␇, ␡), never passed on as they are;
// a line feed stays a line break (qt-support/shown_text.h).
QString DataToQt(std::string_view sjis_text) {
  return qt_support::ShownText(ToQt(sjis_text));
}
std::string FromQt(const QString& text) {
  return qt_support::ToSjis(text);
}
QString Utf8(std::string_view utf8) {
  return qt_support::FromUtf8(utf8);
}

QFont FormFont(int pixel_size, bool bold = false) {
  return qt_support::FormFont(texts::kFontName, pixel_size, bold);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

bool SameIgnoringAsciiCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  auto fold = [](QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 0x20) : c;
  };
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(FormFont(12));
  SetBackground(this, palette().color(QPalette::Button));
  setWindowIcon(QIcon(":/novark/novark.png"));
  BuildControls();
  ConnectEvents();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

TForm1::~TForm1() {
  // Hiding and destroying the widgets still raises their signals (a field
  // that loses the focus with text typed in it picks an item); by then the
  // Viewer is gone, so nothing may reach the form any more. The picker asks
  // the form for its mode from the combo's event filter, so it goes first.
  delete picker_;
  picker_ = nullptr;
  for (QObject* child : findChildren<QObject*>()) {
    child->disconnect(this);
    child->removeEventFilter(this);
  }
}

template <typename Handler>
void TForm1::Raise(Handler handler) {
  qt_support::RunGuarded(this, handler);
}

void TForm1::BuildControls() {
  auto make_label = [this](int number, QWidget* parent, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label%1").arg(number));
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    labels_[number] = label;
    return label;
  };
  auto make_button = [this](const char* name, int left, int top, int width, int height) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(left, top, width, height);
    button->setAutoDefault(false);
    qt_support::PressOnEnter(button);
    return button;
  };
  auto make_radio = [this](const char* name, int left, int top, int width) {
    auto* radio = new QRadioButton(this);
    radio->setObjectName(name);
    radio->setGeometry(left, top, width, 17);
    return radio;
  };

  RadioButton3 = make_radio("RadioButton3", 40, 8, 97);
  RadioButton3->setChecked(true);
  RadioButton1 = make_radio("RadioButton1", 40, 32, 113);
  RadioButton2 = make_radio("RadioButton2", 40, 56, 113);

  Button2 = make_button("Button2", 176, 8, 49, 25);
  Button3 = make_button("Button3", 176, 40, 49, 25);
  Button4 = make_button("Button4", 240, 8, 81, 25);
  Button1 = make_button("Button1", 408, 8, 75, 25);
  Button1->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  Button5 = make_button("Button5", 424, 72, 57, 25);
  Button5->setToolTip(Utf8(texts::kButton5Hint));

  SetTextColour(make_label(14, this, 192, 32), kGreen);
  SetTextColour(make_label(15, this, 248, 48), kRed);
  make_label(11, this, 192, 72);
  make_label(1, this, 32, 80);

  ComboBox1 = new ComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setGeometry(32, 104, 121, 20);
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);  // the drop-down handler appends
  ComboBox1->setCompleter(nullptr);
  picker_ = new PrefecturePicker(ComboBox1, [this] { return KanjiMode(); });

  Edit1 = new EditBox(this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(192, 104, 201, 20);

  QLabel* label13 = make_label(13, this, 400, 112);
  label13->setFont(FormFont(13));
  SetTextColour(label13, kNavy);

  Panel1 = new RecordPanel(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(8, 136, 481, 169);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  const QColor info_background = palette().color(QPalette::ToolTipBase);
  SetBackground(Panel1, info_background);
  // A right click on the record copies its address (record_menu.h).
  record_menu_ = new RecordMenu(viewer_, this);
  Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
  auto open_menu = [this](const QPoint& at) { record_menu_->Open(Panel1->mapToGlobal(at)); };
  connect(Panel1, &QWidget::customContextMenuRequested, this, open_menu);
  connect(Panel1, &RecordPanel::menuRequested, this, open_menu);

  const int title_tops[] = {24, 56, 80, 104};
  for (int i = 0; i < 4; ++i) SetTextColour(make_label(2 + i, Panel1, 16, title_tops[i]), kBlue);
  SetBackground(labels_[2], info_background);
  QLabel* label6 = make_label(6, Panel1, 80, 24);
  label6->setFont(FormFont(15, /*bold=*/true));
  SetTextColour(label6, kPurple);
  for (int i = 0; i < 3; ++i) make_label(7 + i, Panel1, 80, title_tops[1 + i]);
  make_label(10, Panel1, 188, 144);
  make_label(12, Panel1, 16, 136);

  Memo1 = new MemoBox(Panel1);  // over the record panel's labels
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(0, 0, 481, 169);
  Memo1->setReadOnly(true);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setFont(FormFont(13));
  SetTextColour(Memo1, kNavy);
  Memo1->setToolTip(Utf8(texts::kMemo1Hint));
  // Its own menu, and the About box below it.
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = Memo1->createStandardContextMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("MemoMenu");
    menu->addSeparator();
    menu->addAction(record_menu_->about());
    menu->popup(Memo1->viewport()->mapToGlobal(at));
  });

  // Panel1 takes the focus only while Memo1 does not cover it (SetVisible).
  Panel1->setFocusPolicy(Qt::NoFocus);
  QWidget* tab_order[] = {ComboBox1,    Edit1,  Button3, Button2,      Button4, RadioButton1,
                          RadioButton2, Panel1, Memo1,   RadioButton3, Button5};
  for (std::size_t i = 1; i < std::size(tab_order); ++i) {
    setTabOrder(tab_order[i - 1], tab_order[i]);
  }
}

void TForm1::ConnectEvents() {
  const std::pair<QRadioButton*, void (Viewer::*)()> radios[] = {
      {RadioButton1, &Viewer::RadioButton1Click},
      {RadioButton2, &Viewer::RadioButton2Click},
      {RadioButton3, &Viewer::RadioButton3Click},
  };
  for (const auto& [radio, handler] : radios) {
    // Only the button that becomes selected raises OnClick.
    connect(radio, &QRadioButton::toggled, this, [this, radio, handler = handler](bool checked) {
      if (!checked) return;
      Raise([&] { (viewer_.*handler)(); });
      // An arrow key selects the next radio button and then gives it the
      // focus, after the handler gave it to Edit1: the handler's choice
      // stands, as for a click.
      QMetaObject::invokeMethod(
          this,
          [this, radio] {
            if (focusWidget() == radio) Edit1->setFocus(Qt::OtherFocusReason);
          },
          Qt::QueuedConnection);
    });
  }
  const std::pair<QPushButton*, void (Viewer::*)()> buttons[] = {
      {Button1, &Viewer::Button1Click}, {Button2, &Viewer::Button2Click},
      {Button3, &Viewer::Button3Click}, {Button4, &Viewer::Button4Click},
      {Button5, &Viewer::Button5Click},
  };
  for (const auto& [button, handler] : buttons) {
    connect(button, &QPushButton::clicked, this,
            [this, handler = handler] { Raise([&] { (viewer_.*handler)(); }); });
  }

  connect(ComboBox1, &ComboBox::dropDown, this, [this] {
    // The prefecture picker lists the prefectures and nothing else.
    if (!KanjiMode()) Raise([&] { viewer_.ComboBox1DropDown(); });
  });
  connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboItemPicked);
  connect(picker_, &PrefecturePicker::chosen, this, &TForm1::PrefectureChosen);
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    ComboBox1->MarkTyped();
    if (KanjiMode()) {
      picker_->Typed(text);
    } else {
      Raise([&] { viewer_.ComboBox1Change(); });
    }
  });

  // textChanged comes for the user's changes and the program's alike;
  // isModified() tells them apart, and setText() of the same text is silent.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Raise([&] { viewer_.Edit1Change(); }); });
  connect(Edit1, &EditBox::keyDown, this, [this](int code) {
    const int lines_before = MemoLineCount();
    Raise([&] { viewer_.Edit1KeyDown(code); });
    if (code == kKeyEnter && KanjiMode() && MemoLineCount() > lines_before) {
      ShowListingFrom(lines_before);
    }
  });
}

int TForm1::MemoLineCount() const {
  return Memo1->document()->isEmpty() ? 0 : Memo1->document()->blockCount();
}

void TForm1::ShowListingFrom(int first) {
  QTextCursor cursor(Memo1->document()->findBlockByNumber(first));
  Memo1->setTextCursor(cursor);
  // Without line wrapping the vertical scroll bar counts lines.
  Memo1->verticalScrollBar()->setValue(first);
  Memo1->horizontalScrollBar()->setValue(0);
}

bool TForm1::KanjiMode() const {
  return RadioButton3->isChecked();
}

void TForm1::PrefectureChosen(int index, bool move_focus) {
  hold_focus_ = !move_focus;
  ComboItemPicked(index);
  hold_focus_ = false;
  if (move_focus) Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::ComboItemPicked(int index) {
  picker_->Forget();
  // OnClick and OnChange come only when the pick changes the selection.
  if (!ComboBox1->Pick(index)) return;
  Raise([&] {
    viewer_.ComboBox1Click();
    viewer_.ComboBox1Change();
  });
}

std::optional<ViewerWindow::Office> TForm1::FindOffice(std::string_view code) {
  const std::vector<address::BusinessOffice> offices = address::FindOfficesBeside(data_path_, code);
  if (offices.empty()) return std::nullopt;
  const address::BusinessOffice& first = offices.front();
  return Office{first.prefecture, first.city, first.name, first.town + first.street,
                offices.size()};
}

bool TForm1::Create(const std::string& data_path, const QString& where) {
  record_menu_->SetDataPath(data_path);
  data_path_ = data_path;
  if (!viewer_.FormCreate(data_path, FromQt(where))) return false;
  // Read once with the file the Viewer opened: a later conversion may put a
  // new file and date at the name while this one stays open.
  list_date_ = format::JapaneseDate(format::ReadListDate(data_path));
  Panel1->setToolTip(list_date_.empty() ? QString()
                                        : Utf8(texts::kListDatePrefix) + Utf8(list_date_));
  return true;
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (activated_ || event->spontaneous()) return;
  activated_ = true;
  Raise([&] { viewer_.FormActivate(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    Raise([&] { viewer_.FormClose(); });
  }
  event->accept();
}

QWidget* TForm1::Widget(Control control) const {
  switch (control) {
    case Control::kForm1:
      return const_cast<TForm1*>(this);
    case Control::kLabel1:
      return labels_[1];
    case Control::kLabel2:
      return labels_[2];
    case Control::kLabel3:
      return labels_[3];
    case Control::kLabel4:
      return labels_[4];
    case Control::kLabel5:
      return labels_[5];
    case Control::kLabel6:
      return labels_[6];
    case Control::kLabel7:
      return labels_[7];
    case Control::kLabel8:
      return labels_[8];
    case Control::kLabel9:
      return labels_[9];
    case Control::kLabel10:
      return labels_[10];
    case Control::kLabel11:
      return labels_[11];
    case Control::kLabel12:
      return labels_[12];
    case Control::kLabel13:
      return labels_[13];
    case Control::kLabel14:
      return labels_[14];
    case Control::kLabel15:
      return labels_[15];
    case Control::kEdit1:
      return Edit1;
    case Control::kComboBox1:
      return ComboBox1;
    case Control::kRadioButton1:
      return RadioButton1;
    case Control::kRadioButton2:
      return RadioButton2;
    case Control::kRadioButton3:
      return RadioButton3;
    case Control::kPanel1:
      return Panel1;
    case Control::kMemo1:
      return Memo1;
    case Control::kButton1:
      return Button1;
    case Control::kButton2:
      return Button2;
    case Control::kButton3:
      return Button3;
    case Control::kButton4:
      return Button4;
    case Control::kButton5:
      return Button5;
  }
  return nullptr;
}

// --- ViewerWindow ----------------------------------------------------------

void TForm1::SetCaption(Control control, std::string_view text) {
  const QString caption = DataToQt(text);
  QWidget* widget = Widget(control);
  if (control == Control::kForm1) {
    setWindowTitle(caption);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(caption);
    label->adjustSize();  // labels size themselves to their captions
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(caption);
  }
}

std::string TForm1::GetText(Control control) {
  // What the user typed to search: ō and the like as the romaji search reads
  // them, pasted line ends and tabs as blanks.
  if (control == Control::kEdit1) return PastedAsTyped(qt_support::ToSjisTyped(Edit1->text()));
  if (control == Control::kComboBox1) return FromQt(ComboBox1->currentText());
  return {};
}

void TForm1::SetText(Control control, std::string_view text) {
  if (control == Control::kEdit1) {
    if (FromQt(Edit1->text()) == text) return;  // the same text raises nothing
    Edit1->setText(ToQt(text));                 // OnChange with Modified false
  } else if (control == Control::kComboBox1) {
    ComboBox1->SetFieldText(ComboText(text));
  }
}

void TForm1::SetVisible(Control control, bool visible) {
  Widget(control)->setVisible(visible);
  if (control == Control::kMemo1) Panel1->setFocusPolicy(visible ? Qt::NoFocus : Qt::StrongFocus);
}

void TForm1::SetEnabled(Control control, bool enabled) {
  Widget(control)->setEnabled(enabled);
}

bool TForm1::IsChecked(Control control) {
  auto* radio = qobject_cast<QRadioButton*>(Widget(control));
  return radio != nullptr && radio->isChecked();
}

void TForm1::Clear(Control control) {
  if (control == Control::kMemo1) {
    Memo1->clear();
  } else if (control == Control::kComboBox1) {
    ComboBox1->ClearAll();
    picker_->Forget();
  }
}

void TForm1::AddComboItem(std::string_view text) {
  ComboBox1->AddItemKeepingSelection(ComboText(text));
}

int TForm1::IndexOfComboItem(std::string_view text) {
  const QString wanted = ComboText(text);
  for (int i = 0; i < ComboBox1->count(); ++i) {
    if (SameIgnoringAsciiCase(ComboBox1->itemText(i), wanted)) return i;
  }
  return -1;
}

std::string TForm1::ComboItemText(int index) {
  if (index < 0 || index >= ComboBox1->count()) return {};
  return FromQt(ComboBox1->itemText(index));
}

int TForm1::ComboItemIndex() {
  return ComboBox1->ItemIndex();
}

void TForm1::SetComboItemIndex(int index) {
  ComboBox1->Select(index);
}

bool TForm1::IsEdit1Modified() {
  return Edit1->isModified();
}

void TForm1::SetFocus(Control control) {
  if (hold_focus_) return;
  Widget(control)->setFocus(Qt::OtherFocusReason);
}

void TForm1::AddMemoLine(std::string_view text) {
  Memo1->appendPlainText(DataToQt(text));
}

void TForm1::CopyMemoSelection() {
  Memo1->copy();
}

void TForm1::Close() {
  close();
}

void TForm1::SetBusyCursor(bool busy) {
  busy_.Set(busy);
}

void TForm1::ShowMessage(std::string_view text) {
  qt_support::ShowMessageBox(isVisible() ? this : nullptr, ToQt(text));
}

QString TForm1::ComboText(std::string_view sjis_text) const {
  // The text of the field came to the Viewer as Shift-JIS; when it comes
  // back unchanged, keep the characters that Shift-JIS could not hold.
  const QString field = ComboBox1->currentText();
  if (FromQt(field) == sjis_text) return field;
  return ToQt(sjis_text);
}

}  // namespace novark::viewer
