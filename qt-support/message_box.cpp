#include "qt-support/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

#include "qt-support/shown_text.h"

namespace novark::qt_support {

int TitleBarWidth(const QWidget& box, const QString& title) {
  // Window managers draw titles in a font of their own, often bold and a
  // little larger: allow a quarter more than the box's font needs, and room
  // for the window icon and up to three title-bar buttons.
  const QFontMetrics metrics(box.font());
  const int title_width = metrics.horizontalAdvance(title) * 5 / 4;
  const int decorations = 8 * metrics.height();
  return title_width + decorations;
}

void ShowMessageBox(QWidget* parent, const QString& text) {
  const QString title = QGuiApplication::applicationDisplayName();
  // Its Ctrl+C copies the text as shown: control bytes as their pictures.
  QMessageBox box(QMessageBox::NoIcon, title, ShownText(text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.setFont(parent != nullptr ? parent->font() : QApplication::font());
  // QMessageBox fixes its own size from its layout; a spacer across the
  // whole grid is the one way to give it a minimum width.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(
        new QSpacerItem(TitleBarWidth(box, title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.exec();
}

}  // namespace novark::qt_support
