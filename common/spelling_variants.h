// Spelling variants of Japanese place names, folded to one form.
//
// People write a place as they learnt it, and the list writes it one way:
// 鎌ヶ谷 for the list's 鎌ケ谷, 霞ヶ関 for 霞が関, 槙島 for 槇島, 北1条西 for
// 北一条西. FoldSpelling writes a Shift-JIS text in a form in which such
// spellings are equal, so that two texts can be compared folded when they
// differ as typed. The folding is meant for a second comparison only: a
// text that matches as typed is never compared folded, so folding can only
// turn a miss into a hit.
//
// What is folded (each class to its first member):
//   - ケ ヶ ヵ が ガ;  の ノ 之;  ツ ッ;
//   - 大字 and 字 are left out wherever they stand;
//   - old and simple forms of kanji, from the table in spelling_variants.cpp
//     (槇/槙, 﨑/崎, 髙/高, 邊/邉/辺, 澤/沢, 齋/斎, 萬/万, 國/国, 龍/竜 …);
//   - full-width digits and letters as ASCII, letters in upper case; the
//     full-width hyphen and dashes (－ ‐ ―) as '-';
//   - a run of kanji numerals (〇 一 … 九 十) as its decimal digits:
//     一 1, 十 10, 十五 15, 二十三 23, 二〇 20 (a run without 十 digit by digit).
// Everything else passes as it is; a lead byte at the very end passes alone.
// Nothing here reads a file or allocates beyond the result.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace novark::spelling {

// The folded form of `sjis`. When `origin` is given, it receives, for each
// byte of the result, the offset in `sjis` of the character (or numeral run)
// it came from, and one more entry, sjis.size(), for the end: a prefix of
// the folded text of n bytes covers the first (*origin)[n] bytes of `sjis`
// (characters left out before a cut count as covered by what follows them).
std::string FoldSpelling(std::string_view sjis, std::vector<std::size_t>* origin = nullptr);

// True when `folded` (a FoldSpelling result) may be cut after `length`
// bytes: not inside a number, which folding may have written with several
// digits for one character.
bool IsFoldedCut(std::string_view folded, std::size_t length);

}  // namespace novark::spelling
