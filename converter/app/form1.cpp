#include "converter/app/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "converter/core/input_path.h"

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
// The working folder's line, between Label3 and Edit1, in the hint's font.
constexpr QRect kFolderRect(4, 36, 228, 12);
// 参照… beside Edit1.
constexpr QRect kBrowseRect(188, 48, 44, 20);
// Room for a status text: the form's width less a margin each side.
constexpr int kMargin = 4;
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

// The local file a drag carries, when it carries exactly one.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls[0].isLocalFile()) return {};
  return urls[0].toLocalFile();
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

  Browse = new QPushButton(FromUtf8(texts::kBrowseCaption), this);
  Browse->setObjectName("Browse");
  Browse->setGeometry(kBrowseRect);
  Browse->setToolTip(FromUtf8(texts::kBrowseHint));
  qt_support::PressOnEnter(Browse);
  connect(Browse, &QPushButton::clicked, this, &TForm1::BrowseClick);

  const QString folder = QDir::currentPath();
  Folder = MakeLabel(this, "Folder", kFolderRect, {});
  Folder->setFont(qt_support::FormFont(texts::kFontName, kHintPixelSize));
  Folder->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Folder->setFixedSize(kFolderRect.size());
  Folder->setText(QFontMetrics(Folder->font())
                      .elidedText(FromUtf8(texts::kFolderPrefix) + QDir::toNativeSeparators(folder),
                                  Qt::ElideMiddle, kFolderRect.width()));
  Folder->setToolTip(QDir::toNativeSeparators(folder));
  Folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  setAcceptDrops(true);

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
  setTabOrder(Edit1, Browse);
  Edit1->setFocus();  // Button1 is disabled until an input is open

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  converter_.SetFolderProblem(std::move(folder_problem));
  converter_.SetFollowUp(&changes_);
  converter_.SetOfficeTowns(&office_towns_);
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

void TForm1::ShowFileMessage(std::string_view sjis_text, const std::string& path) {
  const QString file = QDir::toNativeSeparators(
      QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(path.c_str()))));
  QString text = FromSjis(sjis_text);
  if (!text.endsWith('\n')) text += '\n';
  qt_support::ShowMessageBox(isVisible() ? this : nullptr, text + file);
}

void TForm1::SetStatusText(std::string_view sjis_text) {
  Label1->setText(FromSjis(sjis_text));
  FitToCaption(Label1, kLabel1Size);
  // Label1 starts at its place; a text too wide for the room right of it
  // moves left as far as it must.
  const int right = kClientWidth - kMargin;
  Label1->move(std::max(kMargin, std::min(56, right - Label1->width())), Label1->y());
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
  // A file dropped on the box is taken as on the window, not as text.
  if (watched == Edit1 && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (!DraggedFile(drop->mimeData()).isEmpty()) {
      if (event->type() == QEvent::DragEnter) {
        drop->acceptProposedAction();
      } else {
        dropEvent(drop);
      }
      return true;
    }
  }
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) Edit1KeyDown(kEnterKey);
  }
  return QWidget::eventFilter(watched, event);  // the key goes on to the edit box
}

void TForm1::Edit1KeyDown(int key) {
  // The box shows the name as the converter reads it.
  const QString clean = QFile::decodeName(CleanInputName(InputNameText()).c_str());
  if (clean != Edit1->text()) Edit1->setText(clean);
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

void TForm1::OpenNamed(const QString& path) {
  Edit1->setText(QDir::toNativeSeparators(path));
  Edit1->setFocus(Qt::OtherFocusReason);
  Edit1KeyDown(kEnterKey);
}

void TForm1::BrowseClick() {
  // Where the list is likely to be: beside the name in the box, here, or
  // where downloads go.
  const QFileInfo named(QFile::decodeName(ExpandInputPath(InputNameText()).c_str()));
  QString start = QDir::currentPath();
  if (Edit1->text().contains('/') && named.dir().exists()) {
    start = named.dir().absolutePath();
  } else if (!named.exists()) {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir(downloads).exists()) start = downloads;
  }
  QFileDialog chooser(this, FromUtf8(texts::kChooserTitle), start);
  chooser.setObjectName("InputChooser");
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setNameFilters(FromUtf8(texts::kChooserFilters).split(";;"));
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  OpenNamed(chooser.selectedFiles().first());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString file = DraggedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  OpenNamed(file);
}

void TForm1::Button1Click() {
  running_ = true;
  converter_.Button1Click(*this);
  running_ = false;
}

}  // namespace novark::converter
