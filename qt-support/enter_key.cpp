#include "qt-support/enter_key.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QObject>

namespace novark::qt_support {
namespace {

class EnterPresses : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (!key->isAutoRepeat()) {
      auto* button = static_cast<QAbstractButton*>(watched);
      if (button->isEnabled()) button->click();
    }
    return true;
  }
};

}  // namespace

void PressOnEnter(QAbstractButton* button) {
  button->installEventFilter(new EnterPresses(button));
}

}  // namespace novark::qt_support
