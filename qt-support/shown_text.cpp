#include "qt-support/shown_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace novark::qt_support {

QString ShownText(QString text) {
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 && u != u'\n') c = QChar(char16_t(0x2400 + u));
    if (u == 0x7F) c = QChar(char16_t(0x2421));
  }
  return text;
}

QMimeData* PlainTextMime(const QString& text) {
  auto* data = new QMimeData;
  data->setText(ShownText(text));
  return data;
}

void CopyPlainText(const QString& text) {
  if (text.isEmpty()) return;
  QGuiApplication::clipboard()->setMimeData(PlainTextMime(text));
}

}  // namespace novark::qt_support
