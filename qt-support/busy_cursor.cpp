#include "qt-support/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace novark::qt_support {

BusyCursor::~BusyCursor() {
  Set(false);
}

void BusyCursor::Set(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

}  // namespace novark::qt_support
