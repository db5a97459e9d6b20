// Text from the data that leaves the program's own controls: shown in a
// label, the list, a message box, or put on the clipboard.
//
// A crafted KEN_ALL.CSV carries whatever bytes it likes through a conversion
// into the record file: ESC, BEL, and the bytes a terminal takes for the end
// of a bracketed paste. Every such text goes through ShownText, which puts the
// visible picture of each control character in its place (C0 but the line
// feed as U+2400 + code, ␛ ␇ ␉; DEL as ␡), so that nothing the user pastes
// elsewhere acts on a terminal or a program. Every copy of the windows
// (novark's record menu, its list's コピー and Ctrl+C and dragging, the English
// address dialog's コピー buttons, a message box's Ctrl+C) goes through
// CopyPlainText or PlainTextMime, which do the same and offer plain text only
// (text/plain), never the controls' rich text.
#pragma once

#include <QString>

class QMimeData;

namespace novark::qt_support {

// `text` with every control character but the line feed, and DEL, replaced
// by its visible picture.
QString ShownText(QString text);

// Plain text only, through ShownText, as a widget's copy or drag hands it on.
QMimeData* PlainTextMime(const QString& text);

// Puts `text` on the clipboard as PlainTextMime gives it; nothing for an
// empty text.
void CopyPlainText(const QString& text);

}  // namespace novark::qt_support
