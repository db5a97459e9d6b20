#include "qt-support/form_font.h"

#include <QStringList>

#include "qt-support/sjis_text.h"

namespace novark::qt_support {

QFont FormFont(std::string_view windows_family, int pixel_size, bool bold) {
  const QString family = FromUtf8(windows_family);
  if (QFont::substitutes(family).isEmpty()) {
    QFont::insertSubstitutions(
        family, {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic", "TakaoPGothic"});
  }
  QFont font(family);
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}

}  // namespace novark::qt_support
