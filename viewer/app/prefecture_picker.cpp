#include "viewer/app/prefecture_picker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "qt-support/sjis_text.h"
#include "viewer/app/form_controls.h"
#include "viewer/core/prefecture_reading.h"
#include "viewer/core/texts.h"

namespace novark::viewer {

PrefecturePicker::PrefecturePicker(ComboBox* combo, std::function<bool()> active)
    : QObject(combo), combo_(combo), active_(std::move(active)) {
  combo_->installEventFilter(this);
  combo_->lineEdit()->installEventFilter(this);
}

void PrefecturePicker::Typed(const QString& typed) {
  // A deletion leaves a beginning of what the field held; it is not
  // completed again, so that Backspace takes a completion away.
  const bool deleted = typed_text_.startsWith(typed);
  typed_text_ = typed;
  if (typed.isEmpty()) {
    Tell({});
    return;
  }
  for (int i = 0; i < combo_->count() && !deleted; ++i) {
    const QString item = combo_->itemText(i);
    if (item.size() > typed.size() && item.startsWith(typed, Qt::CaseInsensitive)) {
      QLineEdit* field = combo_->lineEdit();
      field->setText(item);
      field->setSelection(item.size(), typed.size() - item.size());
      typed_text_ = item;
      Tell({});
      return;
    }
  }
  const int index = PrefectureOfField();
  Tell(index >= 0 && combo_->itemText(index) != typed ? combo_->itemText(index)
       : index >= 0                                   ? QString()
                    : qt_support::FromUtf8(texts::kNoSuchPrefecture));
}

int PrefecturePicker::PrefectureOfField() const {
  const QString text = combo_->currentText();
  if (text.isEmpty()) return -1;
  const int exact = combo_->findText(text, Qt::MatchFixedString);
  if (exact >= 0) return exact;
  for (int i = 0; i < combo_->count(); ++i) {
    if (combo_->itemText(i).startsWith(text, Qt::CaseInsensitive)) return i;
  }
  // The list is the 47 prefectures in their table's order while the picker
  // serves it, so a reading's index is an item's.
  const int read = PrefectureOfReading(qt_support::ToSjisTyped(text));
  return read < combo_->count() ? read : -1;
}

void PrefecturePicker::Tell(const QString& text) {
  if (text.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  QToolTip::showText(combo_->mapToGlobal(QPoint(0, combo_->height())), text, combo_);
}

void PrefecturePicker::Step(int delta) {
  const int from = combo_->typed() ? PrefectureOfField() : combo_->selected();
  const int last = combo_->count() - 1;
  const int to = from < 0 ? (delta > 0 ? 0 : last) : std::clamp(from + delta, 0, last);
  if (to < 0) return;
  Choose(to, /*move_focus=*/false);
  combo_->lineEdit()->selectAll();
}

void PrefecturePicker::Accept(bool move_focus) {
  const int index = PrefectureOfField();
  if (index >= 0) {
    Choose(index, move_focus);
    return;
  }
  if (move_focus) {
    // Enter on text of no prefecture: it stays, to be corrected, and the
    // user is told.
    combo_->lineEdit()->selectAll();
    Tell(qt_support::FromUtf8(texts::kNoSuchPrefecture));
    QApplication::beep();
    return;
  }
  // Leaving the field: it shows the selected prefecture again.
  Tell({});
  combo_->ShowSelected();
  Forget();
}

void PrefecturePicker::Choose(int index, bool move_focus) {
  {
    const QSignalBlocker blocker(combo_);
    combo_->setCurrentIndex(index);
    combo_->setEditText(combo_->itemText(index));
  }
  Forget();
  Tell({});
  emit chosen(index, move_focus);
}

bool PrefecturePicker::eventFilter(QObject* watched, QEvent* event) {
  if (!active_()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut && combo_->typed() &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    Accept(/*move_focus=*/false);
  } else if (event->type() == QEvent::KeyPress && !combo_->view()->isVisible()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = key->modifiers() & Qt::AltModifier;
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (alt) break;  // Alt+Down opens the list
        Step(key->key() == Qt::Key_Down ? 1 : -1);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Accept(/*move_focus=*/true);
        return true;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace novark::viewer
