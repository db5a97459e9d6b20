#include "converter/app/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "converter/app/hints.h"
#include "converter/core/texts.h"
#include "qt-support/enter_key.h"
#include "qt-support/form_font.h"
#include "qt-support/message_box.h"
#include "qt-support/sjis_text.h"

namespace novark::converter {
namespace {

using qt_support::FromSjis;
using qt_support::FromUtf8;

constexpr int kFontPixelSize = 12;
constexpr int kClientWidth = 236;
constexpr int kClientHeight = 150;
// Label1's size before it has a caption.
constexpr QSize kLabel1Size(4, 12);
// The hint's place: the rest of the form below the status line, in two lines
// of a slightly smaller font.
constexpr QRect kHintRect(4, 125, 228, 12);
constexpr int kHintPixelSize = 11;
// With the change line in the hint's first line, the hint in its second.
constexpr QRect kChangesRect(4, 125, 228, 12);
constexpr QRect kHintBelowChangesRect(4, 138, 228, 12);
constexpr int kSmallestChangesPixelSize = 8;

// Labels size themselves to their captions: never smaller than laid out on
// the form, wider or taller where the caption needs it.
void FitToCaption(QLabel* label, QSize laid_out) {
  label->resize(label->sizeHint().expandedTo(laid_out));
}

QLabel* MakeLabel(QWidget* form, const char* name, QRect rect, std::string_view caption) {
  auto* label = new QLabel(FromUtf8(caption), form);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->move(rect.topLeft());
  FitToCaption(label, rect.size());
  return label;
}

}  // namespace

TForm1::TForm1(QWidget* parent, std::string folder_problem)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("Form1");
  setWindowTitle(FromUtf8(texts::kFormCaption));
  setFixedSize(kClientWidth, kClientHeight);
  setFont(qt_support::FormFont(texts::kFontName, kFontPixelSize));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);

  Label2 = MakeLabel(this, "Label2", QRect(56, 8, 95, 12), texts::kLabel2Caption);
  Label3 = MakeLabel(this, "Label3", QRect(40, 24, 140, 12), texts::kLabel3Caption);

  Edit1 = new QLineEdit(FromUtf8(texts::kEdit1Text), this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(40, 48, 145, 20);
  Edit1->setToolTip(FromUtf8(texts::kEdit1Hint));
  Edit1->installEventFilter(this);

  Button1 = new QPushButton(FromUtf8(texts::kButton1Caption), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(80, 80, 75, 25);
  qt_support::PressOnEnter(Button1);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

  Label1 = MakeLabel(this, "Label1", QRect(QPoint(56, 112), kLabel1Size), {});

  Hint = MakeLabel(this, "Hint", kHintRect, {});
  Hint->setFont(qt_support::FormFont(texts::kFontName, kHintPixelSize));
  Hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Changes = MakeLabel(this, "Changes", kChangesRect, {});
  Changes->setFont(Hint->font());
  Changes->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Changes->hide();

  setTabOrder(Button1, Edit1);
  Edit1->setFocus();  // Button1 is disabled until an input is open

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  converter_.SetFolderProblem(std::move(folder_problem));
  converter_.SetFollowUp(&changes_);
  converter_.FormCreate(*this);
}

TForm1::~TForm1() = default;

void TForm1::SetBusyCursor(bool busy) {
  busy_.Set(busy);
}

void TForm1::ShowMessage(std::string_view sjis_text) {
  // Before the form is shown (FormCreate) the box stands alone.
  qt_support::ShowMessageBox(isVisible() ? this : nullptr, FromSjis(sjis_text));
}

void TForm1::SetStatusText(std::string_view sjis_text) {
  Label1->setText(FromSjis(sjis_text));
  FitToCaption(Label1, kLabel1Size);
}

void TForm1::SetExecuteEnabled(bool enabled) {
  Button1->setEnabled(enabled);
}

void TForm1::ShowState(ConverterState state) {
  Changes->clear();
  Changes->hide();
  Hint->move(kHintRect.topLeft());
  Hint->setText(FromUtf8(hints::ForState(state)));
  FitToCaption(Hint, kHintRect.size());
  // A run holds the event loop: the hint is painted now, or not until after it.
  if (state == ConverterState::kRunning && Hint->isVisible()) Hint->repaint();
}

void TForm1::ShowChanges(std::string_view sjis_text) {
  Changes->setText(FromSjis(sjis_text));
  // Counts in the hundreds fit the hint's font; a list compared with a very
  // different one may need a smaller one to stay inside the fixed form.
  for (int pixels = kHintPixelSize; pixels >= kSmallestChangesPixelSize; --pixels) {
    Changes->setFont(qt_support::FormFont(texts::kFontName, pixels));
    if (Changes->sizeHint().width() <= kChangesRect.width()) break;
  }
  FitToCaption(Changes, kChangesRect.size());
  Changes->show();
  Hint->setText(FromUtf8(hints::kConvertAgainOneLine));
  Hint->move(kHintBelowChangesRect.topLeft());
  FitToCaption(Hint, kHintBelowChangesRect.size());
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

void TForm1::Edit1KeyDown(int key) {
  converter_.Edit1KeyDown(*this, key);
}

void TForm1::ShowProgress(std::int64_t, std::uint64_t) {
  // The run holds the event loop: paint, and take a close of the window, but
  // no key or click, which would reach the form in the middle of the run.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (running_) stop_requested_ = true;  // the run stops at its next progress call
  QWidget::closeEvent(event);
}

void TForm1::Button1Click() {
  running_ = true;
  converter_.Button1Click(*this);
  running_ = false;
}

}  // namespace novark::converter
