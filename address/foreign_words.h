// Latin letters and katakana loanwords in a town's name (town_words.h): how
// the list reads the letters, and which katakana words English writes as
// English words.
//
// Texts are Shift-JIS; readings are the list's half-width kana.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace novark::address {

// Appends to `ends` every byte offset in `kana` where a reading of `letters`
// (ASCII, digits among them) that starts at `at` may end. A letter is read by
// its name (J ｼﾞｪｲ or ｼﾞｪｰ, A ｴｲ or ｴｰ …), a digit as itself, and a few words
// of letters as words (Biz ﾋﾞｽﾞ, MORI ﾓﾘ, Think ｼﾝｸ, Park ﾊﾟｰｸ, Tower ﾀﾜｰ; the
// table is in foreign_words.cpp), letter case ignored.
void LetterReadingEnds(std::string_view letters, std::string_view kana, std::size_t at,
                       std::vector<std::size_t>& ends);

// A run of full-width katakana as words: the loanwords of a small table in
// English (タワー Tower, ビル and ビルディング Building, ヒルズ Hills, ニュータウン
// "New Town", スウェーデン Sweden, オフィス Office, パーク Park …, the longest
// that fits first), every stretch between them in Hepburn, capitalized
// (サクラステージ: Sakura, Stage). nullopt when no word of the table is in the
// run: it is Japanese written in katakana (タノ in 下タノ沢).
std::optional<std::vector<std::string>> LoanwordWords(std::string_view katakana);

// A full-width katakana or hiragana character (or ー) in the list's
// half-width form, by the kana table (common/kana.h; ビ: ﾋﾞ); "" for any
// other character.
std::string HalfWidthKana(std::string_view character);

}  // namespace novark::address
