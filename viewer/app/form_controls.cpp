#include "viewer/app/form_controls.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTextDocumentFragment>
#include <algorithm>

#include "qt-support/shown_text.h"

namespace novark::viewer {

int VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return key;  // the same codes as the virtual keys
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      return 0;
  }
}

bool EditBox::event(QEvent* event) {
  // Every key, Tab included (Qt moves the focus on Tab before keyPressEvent).
  if (event->type() == QEvent::KeyPress)
    emit keyDown(VirtualKeyCode(*static_cast<QKeyEvent*>(event)));
  return QLineEdit::event(event);
}

namespace {

class RowDelegate : public QStyledItemDelegate {
 public:
  explicit RowDelegate(ComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), combo_->RowHeight()};
  }

 private:
  ComboBox* combo_;
};

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new RowDelegate(this));
}

int ComboBox::RowHeight() const {
  const int text = fontMetrics().height();
  return text + text / 2;
}

void ComboBox::showPopup() {
  emit dropDown();
  // Qt cuts a list taller than the room below and above the box at the
  // screen's edge, in the middle of a row: ask for only the rows that fit.
  if (const QScreen* where = screen()) {
    const QRect screen_rect = where->availableGeometry();
    const int below = screen_rect.bottom() - mapToGlobal(rect().bottomLeft()).y();
    const int above = mapToGlobal(QPoint(0, 0)).y() - screen_rect.top();
    const int frame = 2 * view()->frameWidth() + 4;
    const int rows = (std::max(below, above) - frame) / RowHeight();
    setMaxVisibleItems(std::clamp(rows, 1, std::max(1, count())));
  }
  QComboBox::showPopup();
}

void ComboBox::Select(int index) {
  const QSignalBlocker blocker(this);
  setCurrentIndex(index);
  typed_ = false;
  selected_ = currentIndex();
}

void ComboBox::SetFieldText(const QString& text) {
  const QSignalBlocker blocker(this);
  setEditText(text);
  typed_ = currentText() != itemText(currentIndex());
}

void ComboBox::ShowSelected() {
  const QSignalBlocker blocker(this);
  setCurrentIndex(selected_);
  setEditText(itemText(selected_));
  typed_ = false;
}

bool ComboBox::Pick(int index) {
  const int previous = typed_ ? -1 : selected_;
  typed_ = false;
  selected_ = index;
  return index != previous;
}

void ComboBox::ClearAll() {
  const QSignalBlocker blocker(this);
  clear();
  setEditText(QString());
  typed_ = false;
  selected_ = -1;
}

void ComboBox::AddItemKeepingSelection(const QString& text) {
  const QSignalBlocker blocker(this);
  const int index = currentIndex();
  const QString field = currentText();
  addItem(text);
  // Qt selects the first item added to an empty list; the form selects
  // nothing until told to.
  if (currentIndex() != index) {
    setCurrentIndex(index);
    setEditText(field);
  }
}

void RecordPanel::keyPressEvent(QKeyEvent* event) {
  const bool shift_f10 = event->key() == Qt::Key_F10 &&
                         (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
  if (shift_f10 || event->key() == Qt::Key_Menu) {
    event->accept();
    emit menuRequested(QPoint(8, 8));
    return;
  }
  QFrame::keyPressEvent(event);
}

void RecordPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = contentsRect().adjusted(2, 2, -2, -2);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

QMimeData* MemoBox::createMimeDataFromSelection() const {
  // Qt's own offers HTML, Markdown and an OpenDocument fragment besides.
  return qt_support::PlainTextMime(textCursor().selection().toPlainText());
}

}  // namespace novark::viewer
