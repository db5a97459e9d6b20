#include "converter/app/application_guard.h"

#include <utility>

namespace novark::converter {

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

}  // namespace novark::converter
