/*
 * An application-wide event filter waits for the first Show event of a top-level widget with the
 * given name and queues `then` for the event loop. `seen_` is set before queueing, so showing the
 * window again does not run it twice.
 */
#include "tests/support/shown_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace novark::testing {

ShownWindow::ShownWindow(QString name, std::function<void(QWidget&)> then)
    : name_(std::move(name)), then_(std::move(then)) {
  QCoreApplication::instance()->installEventFilter(this);
}

ShownWindow::~ShownWindow() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeEventFilter(this);
  }
}

bool ShownWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!seen_ && event->type() == QEvent::Show && watched->isWidgetType() &&
      watched->objectName() == name_ && static_cast<QWidget*>(watched)->isWindow()) {
    seen_ = true;
    // With `this` as context, Qt drops the queued call if the ShownWindow is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, window = QPointer<QWidget>(static_cast<QWidget*>(watched))] {
          if (window != nullptr) then_(*window);
        },
        Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace novark::testing
