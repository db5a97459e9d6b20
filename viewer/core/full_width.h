// Full-width characters typed with an input method, in the half-width form
// the data file holds.
//
// The file writes its kana readings in half-width katakana, a voiced or
// semi-voiced kana as its base followed by the mark (ｼﾞ, ﾊﾟ), and its digits,
// letters and brackets in ASCII. An input method gives hiragana, full-width
// katakana and full-width ASCII instead. ToHalfWidth turns those into the
// file's form, on Shift-JIS bytes, by table, without decoding:
//   - hiragana (0x829F to 0x82F1) and full-width katakana (0x8340 to 0x8396)
//     into half-width katakana, the marks split off (ジ -> ｼﾞ, ぱ -> ﾊﾟ,
//     ヴ -> ｳﾞ); kana the half-width set lacks take their nearest form
//     (ゎ -> ﾜ, ゐ -> ｲ, ゑ -> ｴ, ヵ -> ｶ, ヶ -> ｹ);
//   - ー into ｰ, and 、。・「」゛゜ into their half-width forms;
//   - full-width digits, letters, （ ） － ． ＜ ＞ ’ ＾ into ASCII.
// Every other byte, and every other double-byte character, passes unchanged;
// a lead byte at the very end passes alone. The result is never longer than
// the text, so a buffer of text.size() bytes always holds it.
#pragma once

#include <cstddef>
#include <string_view>

namespace novark::viewer {

// Writes the half-width form of `sjis` to `out` (room for sjis.size() bytes,
// no NUL written) and returns its length.
std::size_t ToHalfWidth(std::string_view sjis, char* out);

}  // namespace novark::viewer
