// Japan Post's UTF-8 edition of the list (utf_ken_all.csv), read as the
// Shift-JIS list KEN_ALL.CSV that the conversion run expects.
//
// Utf8EditionSource wraps a source of UTF-8 bytes and hands out Shift-JIS
// bytes, one character at a time as they are read, so memory stays flat.
// Line ends and commas pass unchanged, so line numbers and fields stay those
// of the UTF-8 file. Within the reading window of a line (from its 3rd comma to
// its 6th, fields 4 to 6) each character is written as KEN_ALL.CSV writes
// readings, in half-width form, by the one folding of common/full_width.h:
//   - katakana as half-width katakana, the voiced and semi-voiced ones split
//     into base and mark (ガ ｶﾞ, パ ﾊﾟ, ヴ ｳﾞ); hiragana likewise; the small
//     kana without a half-width form as their full-size ones (ヵ ｶ, ヮ ﾜ);
//   - ー ｰ, 、 ､, 。 ｡, 「 ｢, 」 ｣, ・ ･, and the marks ゛ ゜ as ﾞ ﾟ;
//   - full-width ASCII as ASCII (（１） (1), Ａ A), and − as -, 〜 as ~, ’ as
//     ', the ideographic space as a space; but the full-width quote and comma
//     keep their double-byte form, since they would change the line's fields.
// Everywhere else, and for other characters in the window, a character is
// written in its Shift-JIS (code page 932) form. A character that has none,
// and each byte that is not valid UTF-8, becomes 〓 (0x81 0xAC) outside the
// window and ? inside it. A byte-order mark at the very start is dropped.
//
// A read error of the wrapped source is passed on (Read returns -1) once the
// bytes read before it have been handed out.
#pragma once

#include <memory>

#include "converter/core/text_stream.h"

namespace novark::converter {

std::unique_ptr<ByteSource> Utf8EditionSource(std::unique_ptr<ByteSource> utf8);

}  // namespace novark::converter
