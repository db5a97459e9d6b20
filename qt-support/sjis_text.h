// Text across the boundary between the cores and Qt: the cores hold
// Shift-JIS bytes, Qt holds Unicode. These are the windows' only conversions
// (through common/sjis.h, so they never fail: see there what an unmappable
// character becomes).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace novark::qt_support {

QString FromSjis(std::string_view sjis);
std::string ToSjis(const QString& text);
// ToSjis for what a person typed into a search (sjis::FromTypedUtf8).
std::string ToSjisTyped(const QString& text);
// UTF-8 source text (captions, messages) as a QString.
QString FromUtf8(std::string_view utf8);

}  // namespace novark::qt_support
