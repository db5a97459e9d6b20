#include "qt-support/exception_guard.h"

#include <QMetaObject>
#include <QWidget>
#include <utility>

#include "qt-support/message_box.h"

namespace novark::qt_support {

int GuardedApplication::Run() {
  int status = exec();
  if (escaped_) std::rethrow_exception(std::exchange(escaped_, nullptr));
  return status;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    if (!escaped_) escaped_ = std::current_exception();
    exit(0);  // leaves every event loop, nested ones included
    return false;
  }
}

QString ErrorText(const std::exception_ptr& error) {
  if (!error) return QString();
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QString();
  }
}

void ShowEscaped(QWidget* window, const std::exception_ptr& error) {
  ShowMessageBox(window != nullptr && window->isVisible() ? window : nullptr, ErrorText(error));
  // Queued, so that it also ends a program whose event loop has not begun.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                            Qt::QueuedConnection);
}

}  // namespace novark::qt_support
