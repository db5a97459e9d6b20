// Full-width katakana in half-width form, as the Shift-JIS list writes its
// readings.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace novark {

// The katakana U+30A1 (ァ) to U+30FA (ヺ), in Unicode's order, each as its
// half-width Shift-JIS bytes: the base kana and, for a voiced or semi-voiced
// kana, its mark (0xDE ﾞ, 0xDF ﾟ). The first 86 (ァ to ヶ) stand in the same
// order in Shift-JIS's katakana row (0x8340 to 0x8396, 0x837F left out) and
// its hiragana row (ぁ 0x829F to ん 0x82F1, the first 83).
inline constexpr char32_t kFirstKatakana = 0x30A1;
inline constexpr char kHalfWidthKatakana[][3] = {
    "\xA7",     "\xB1",     "\xA8",     "\xB2",     "\xA9",      // ァ ア ィ イ ゥ
    "\xB3",     "\xAA",     "\xB4",     "\xAB",     "\xB5",      // ウ ェ エ ォ オ
    "\xB6",     "\xB6\xDE", "\xB7",     "\xB7\xDE", "\xB8",      // カ ガ キ ギ ク
    "\xB8\xDE", "\xB9",     "\xB9\xDE", "\xBA",     "\xBA\xDE",  // グ ケ ゲ コ ゴ
    "\xBB",     "\xBB\xDE", "\xBC",     "\xBC\xDE", "\xBD",      // サ ザ シ ジ ス
    "\xBD\xDE", "\xBE",     "\xBE\xDE", "\xBF",     "\xBF\xDE",  // ズ セ ゼ ソ ゾ
    "\xC0",     "\xC0\xDE", "\xC1",     "\xC1\xDE", "\xAF",      // タ ダ チ ヂ ッ
    "\xC2",     "\xC2\xDE", "\xC3",     "\xC3\xDE", "\xC4",      // ツ ヅ テ デ ト
    "\xC4\xDE", "\xC5",     "\xC6",     "\xC7",     "\xC8",      // ド ナ ニ ヌ ネ
    "\xC9",     "\xCA",     "\xCA\xDE", "\xCA\xDF", "\xCB",      // ノ ハ バ パ ヒ
    "\xCB\xDE", "\xCB\xDF", "\xCC",     "\xCC\xDE", "\xCC\xDF",  // ビ ピ フ ブ プ
    "\xCD",     "\xCD\xDE", "\xCD\xDF", "\xCE",     "\xCE\xDE",  // ヘ ベ ペ ホ ボ
    "\xCE\xDF", "\xCF",     "\xD0",     "\xD1",     "\xD2",      // ポ マ ミ ム メ
    "\xD3",     "\xAC",     "\xD4",     "\xAD",     "\xD5",      // モ ャ ヤ ュ ユ
    "\xAE",     "\xD6",     "\xD7",     "\xD8",     "\xD9",      // ョ ヨ ラ リ ル
    "\xDA",     "\xDB",     "\xDC",     "\xDC",     "\xB2",      // レ ロ ヮ ワ ヰ
    "\xB4",     "\xA6",     "\xDD",     "\xB3\xDE", "\xB6",      // ヱ ヲ ン ヴ ヵ
    "\xB9",     "\xDC\xDE", "\xB2\xDE", "\xB4\xDE", "\xA6\xDE",  // ヶ ヷ ヸ ヹ ヺ
};
static_assert(std::size(kHalfWidthKatakana) == 0x30FA - kFirstKatakana + 1);

// Entry `i` of kHalfWidthKatakana: one or two bytes.
constexpr std::string_view HalfWidthKatakana(std::size_t i) {
  return kHalfWidthKatakana[i];
}

}  // namespace novark
