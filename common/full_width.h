// Full-width characters in the half-width form the list writes its readings
// in: the one folding of the programs, for what people type (the viewer's
// second reading of a search) and for the UTF-8 edition of the list (the
// converter's reading of it).
//
// The list writes its kana readings in half-width katakana, a voiced or
// semi-voiced kana as its base followed by the mark (ｼﾞ, ﾊﾟ), and its digits,
// letters and brackets in ASCII. An input method, and the UTF-8 edition, give
// hiragana, full-width katakana and full-width ASCII instead. The folding:
//   - hiragana and katakana into half-width katakana by the kana table
//     (common/kana.h), the marks split off (ジ ｼﾞ, ぱ ﾊﾟ, ヴ ｳﾞ); kana the
//     half-width set lacks take their nearest form (ゎ ﾜ, ゐ ｲ, ゑ ｴ, ヵ ｶ,
//     ヶ ｹ, ヷ ﾜﾞ);
//   - ー ｰ, 、 ､, 。 ｡, 「 ｢, 」 ｣, ・ ･, and the marks ゛ ゜ (the combining
//     ones U+3099 and U+309A too) as ﾞ ﾟ;
//   - full-width ASCII (U+FF01 to U+FF5E) into ASCII, （１） (1), Ａ A, ～ ~,
//     and what is written in their place: − (U+2212) -, 〜 (U+301C) ~, ’ ',
//     the ideographic space a space; never the full-width quote and comma,
//     which would change the fields of a line.
// Every other character has no half-width form and stays as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace novark {

// The half-width form of one Shift-JIS double-byte character (lead << 8 |
// trail), written to `out`; returns its length (1 or 2), 0 when it has none.
std::size_t HalfWidthOfShiftJis(unsigned code, char (&out)[2]);

// The half-width form of the character `cp`, whose Shift-JIS (code page 932)
// form is `shift_jis` (lead << 8 | trail, a single byte, or 0 for none), as
// HalfWidthOfShiftJis gives it; kana and the combining marks also without a
// Shift-JIS form (ゔ, ヷ).
std::size_t HalfWidthOfCodePoint(char32_t cp, unsigned shift_jis, char (&out)[2]);

// Writes the half-width form of the Shift-JIS text `sjis` to `out` (room for
// sjis.size() bytes, no NUL written) and returns its length: each double-byte
// character folded, every other byte, and a lead byte at the very end, as it
// is. The result is never longer than the text.
std::size_t ToHalfWidth(std::string_view sjis, char* out);

}  // namespace novark
