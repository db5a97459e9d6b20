// Where two words meet inside one name, read from the kanji beside the kana.
//
// Hepburn writes a long vowel once (ｵｳ o, ｵｵ o, ｳｳ u), but only inside one
// word: where two words of a name meet, both vowels are written (丸の内
// ﾏﾙﾉｳﾁ Marunouchi, 豊岡 ﾄﾖｵｶ Toyooka, 勝浦 ｶﾂｳﾗ Katsuura). The reading alone
// cannot tell the two apart (大内 ｵｵｳﾁ is Ouchi: the ｵｵ of 大 is one long
// vowel), so the kanji decide. A seam is a place in the reading where a
// vowel would be merged into the one before it (ｵ or ｳ after a syllable in o,
// ｳ after one in u) and where the kanji show a word starting:
//
//   1. after a kana or kanji that joins two words and reads ﾉ or ﾂ
//      (の, ノ, 之, 乃, ツ: 丸の内, 山ノ内, 輪之内, 西之表), when that character
//      stands between two others;
//   2. before a kanji that begins a word with the vowel (内 ｳﾁ, 浦 ｳﾗ, 上 ｳｴ,
//      海 ｳﾐ, 尾 ｵ, 岡 ｵｶ, 奥 ｵｸ, 大 ｵｵ … the table in word_joins.cpp), when
//      that kanji is not the first, its reading stands at that place, and the
//      kanji before and after it can each have a kana of the reading (the
//      last kanji's reading ends the word: 豊岡 ﾄﾖ|ｵｶ, 瀬戸内 ｾﾄ|ｳﾁ, 広尾 ﾋﾛ|ｵ,
//      小海 ｺ|ｳﾐ, 桑折 ｺ|ｵﾘ).
//
// Two kanji that make one word although the second reads like the start of
// one are kept in a short table (河内 ｺｳﾁ is 河 ｺｳ and 内 ﾁ; 相馬, 東海, 青梅,
// 錦織 …: word_joins.cpp); docs/behaviour.md lists them with the reasons.
//
// Texts are Shift-JIS; the kana are the list's half-width readings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace novark::address {

// The byte offsets into `kana` where a word of the name `kanji` starts
// inside it, ascending (none for a name of one word).
std::vector<std::size_t> WordSeams(std::string_view kanji, std::string_view kana);

// The Hepburn spelling of the name (HepburnKana, lower case), each word of it
// spelled by itself: "marunouchi" for 丸の内 ﾏﾙﾉｳﾁ.
std::string RomanizeWord(std::string_view kanji, std::string_view kana);

}  // namespace novark::address
