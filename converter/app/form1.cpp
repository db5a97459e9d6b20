#include "converter/app/form1.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "common/sjis.h"
#include "converter/app/message_box.h"
#include "converter/core/texts.h"

namespace novark::converter {
namespace {

// The form's font keeps its Windows name; this installed font, with the same
// metrics, stands in for it.
constexpr const char* kFontStandIn = "IPAPGothic";
constexpr int kFontPixelSize = 12;
constexpr int kClientWidth = 236;
constexpr int kClientHeight = 150;
// Label1's size before it has a caption.
constexpr QSize kLabel1Size(4, 12);

QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QFont FormFont() {
  const QString family = ToQString(texts::kFontName);
  QFont::insertSubstitution(family, kFontStandIn);
  QFont font(family);
  font.setPixelSize(kFontPixelSize);
  return font;
}

// Labels size themselves to their captions: never smaller than laid out on
// the form, wider or taller where the caption needs it.
void FitToCaption(QLabel* label, QSize laid_out) {
  label->resize(label->sizeHint().expandedTo(laid_out));
}

QLabel* MakeLabel(QWidget* form, const char* name, QRect rect, std::string_view caption) {
  auto* label = new QLabel(ToQString(caption), form);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->move(rect.topLeft());
  FitToCaption(label, rect.size());
  return label;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("Form1");
  setWindowTitle(ToQString(texts::kFormCaption));
  setFixedSize(kClientWidth, kClientHeight);
  setFont(FormFont());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);

  Label2 = MakeLabel(this, "Label2", QRect(56, 8, 95, 12), texts::kLabel2Caption);
  Label3 = MakeLabel(this, "Label3", QRect(40, 24, 140, 12), texts::kLabel3Caption);

  Edit1 = new QLineEdit(ToQString(texts::kEdit1Text), this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(40, 48, 145, 20);
  Edit1->setToolTip(ToQString(texts::kEdit1Hint));
  Edit1->installEventFilter(this);

  Button1 = new QPushButton(ToQString(texts::kButton1Caption), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(80, 80, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

  Label1 = MakeLabel(this, "Label1", QRect(QPoint(56, 112), kLabel1Size), {});

  setTabOrder(Button1, Edit1);
  Edit1->setFocus();  // Button1 is disabled until an input is open

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  FormCreate();
}

TForm1::~TForm1() {
  if (busy_) QGuiApplication::restoreOverrideCursor();
}

void TForm1::SetBusyCursor(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void TForm1::ShowMessage(std::string_view sjis_text) {
  // Before the form is shown (FormCreate) the box stands alone.
  ShowMessageBox(isVisible() ? this : nullptr, ToQString(sjis::ToUtf8(sjis_text)));
}

void TForm1::SetStatusText(std::string_view sjis_text) {
  Label1->setText(ToQString(sjis::ToUtf8(sjis_text)));
  FitToCaption(Label1, kLabel1Size);
}

void TForm1::SetExecuteEnabled(bool enabled) {
  Button1->setEnabled(enabled);
}

std::string TForm1::InputNameText() {
  return QFile::encodeName(Edit1->text()).toStdString();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) Edit1KeyDown(kEnterKey);
  }
  return QWidget::eventFilter(watched, event);  // the key goes on to the edit box
}

void TForm1::FormCreate() {
  converter_.FormCreate(*this);
}

void TForm1::Edit1KeyDown(int key) {
  converter_.Edit1KeyDown(*this, key);
}

void TForm1::Button1Click() {
  converter_.Button1Click(*this);
}

}  // namespace novark::converter
