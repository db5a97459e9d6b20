/*
 * An event filter on the application turns each QMessageBox's Show event into a ShownBox, then
 * queues a call that runs `inspect` and accepts the box. The event itself is passed on, so the box
 * still appears and its own loop runs that call.
 */
#include "tests/support/message_boxes.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace novark::testing {

MessageBoxes::MessageBoxes() {
  QCoreApplication::instance()->installEventFilter(this);
}

MessageBoxes::~MessageBoxes() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeEventFilter(this);
  }
}

QStringList MessageBoxes::texts() const {
  QStringList texts;
  for (const ShownBox& box : shown_) texts << box.text;
  return texts;
}

bool MessageBoxes::eventFilter(QObject* watched, QEvent* event) {
  auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
  if (box == nullptr) return QObject::eventFilter(watched, event);
  ShownBox shown;
  shown.text = box->text();
  shown.title = box->windowTitle();
  shown.parent = box->parentWidget();
  // The box is left out because it is a top-level widget too and would count itself.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != box && window->isVisible()) shown.other_window_visible = true;
  }
  shown.busy_cursor = QGuiApplication::overrideCursor() != nullptr;
  // Qt gives the text label this object name; without such a label the box's own font is recorded.
  const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
  shown.font = label != nullptr ? label->font() : box->font();
  shown_.push_back(shown);
  // Closed once its own event loop runs, as a click on OK would.
  QMetaObject::invokeMethod(
      box,
      [box = QPointer<QMessageBox>(box), this] {
        if (box == nullptr) return;
        // Inspected before accept(), which hides the box.
        if (inspect) inspect(*box);
        box->accept();
      },
      Qt::QueuedConnection);
  return QObject::eventFilter(watched, event);
}

}  // namespace novark::testing
