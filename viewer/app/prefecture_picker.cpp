#include "viewer/app/prefecture_picker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "viewer/app/form_controls.h"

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
  if (deleted || typed.isEmpty()) return;
  for (int i = 0; i < combo_->count(); ++i) {
    const QString item = combo_->itemText(i);
    if (item.size() > typed.size() && item.startsWith(typed, Qt::CaseInsensitive)) {
      QLineEdit* field = combo_->lineEdit();
      field->setText(item);
      field->setSelection(item.size(), typed.size() - item.size());
      typed_text_ = item;
      return;
    }
  }
}

int PrefecturePicker::PrefectureOfField() const {
  const QString text = combo_->currentText();
  if (text.isEmpty()) return -1;
  const int exact = combo_->findText(text, Qt::MatchFixedString);
  if (exact >= 0) return exact;
  for (int i = 0; i < combo_->count(); ++i) {
    if (combo_->itemText(i).startsWith(text, Qt::CaseInsensitive)) return i;
  }
  return -1;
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
  // Nothing to accept: the field shows the selected prefecture again.
  combo_->ShowSelected();
  Forget();
  if (move_focus) {
    combo_->lineEdit()->selectAll();
    QApplication::beep();
  }
}

void PrefecturePicker::Choose(int index, bool move_focus) {
  {
    const QSignalBlocker blocker(combo_);
    combo_->setCurrentIndex(index);
    combo_->setEditText(combo_->itemText(index));
  }
  Forget();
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
