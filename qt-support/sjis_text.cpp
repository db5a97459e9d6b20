#include "qt-support/sjis_text.h"

#include "common/sjis.h"

namespace novark::qt_support {

QString FromSjis(std::string_view sjis) {
  return FromUtf8(sjis::ToUtf8(sjis));
}

std::string ToSjis(const QString& text) {
  return sjis::FromUtf8(text.toStdString());
}

std::string ToSjisTyped(const QString& text) {
  return sjis::FromTypedUtf8(text.toStdString());
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace novark::qt_support
