// The font of both forms. They name the Windows font "ＭＳ Ｐゴシック"; on
// Linux that name is mapped, once, to the first installed proportional
// Japanese Gothic of: IPAPGothic, IPAGothic, Noto Sans CJK JP, VL PGothic,
// TakaoPGothic. The font keeps the Windows name as its family.
#pragma once

#include <QFont>
#include <string_view>

namespace novark::qt_support {

// windows_family: the form's font name in UTF-8; pixel_size: the height of
// the characters in pixels.
QFont FormFont(std::string_view windows_family, int pixel_size, bool bold = false);

}  // namespace novark::qt_support
