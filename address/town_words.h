// The words of a town's name in the romanized address, from the kanji and
// their reading together.
//
// The reading alone runs every word together (ｷﾀ1ｼﾞｮｳﾆｼ, ｵｵﾃﾏﾁｼﾞｪｲｴｲﾋﾞﾙ);
// the kanji show where the words are. The name's kanji are read as a row of
// pieces, each matched to its stretch of the reading:
//
//   - names joined by 、 or ・ (甲、乙; アークヒルズ・アーク森ビル): each name
//     by itself, the names apart ("Ko Otsu");
//   - a number (full-width digits, or kanji numerals where the reading has
//     the digits: 北一条西 ｷﾀ1ｼﾞｮｳﾆｼ) with the unit after it joined by a
//     hyphen, the words around it apart: "Kita 1-jo Nishi", "1-chome",
//     "Uenono 39-chiwari", "Dai 1-chonai" (第 before a number is "Dai"; the
//     units are listed in town_numbers.h); "8240-1" for ８２４０－１, " - "
//     for ～; where the reading's number could stand for more than one run of
//     the kanji (八軒八条東 ﾊﾁｹﾝ8ｼﾞｮｳﾋｶﾞｼ), the one the reading fits;
//   - Latin letters (ＪＡ, ＳＳ３０, Ｂｉｚ) as the letters they are, whatever the
//     reading makes of them (letter names ｼﾞｪｲｴｲ, the letters themselves, or a
//     reading of the word from a small table: Ｂｉｚ ﾋﾞｽﾞ; foreign_words.h);
//     a lettered wing of a building, Ａ棟, is "A-to";
//   - katakana runs of two or more characters with loanwords of a small
//     table (タワー Tower, ビル Building, ヒルズ Hills, ニュータウン New Town,
//     スウェーデン Sweden …; foreign_words.h) in English, any other stretch of
//     the same run in Hepburn: "Marunouchi JP Tower", "Harumi Office Tower X";
//     a katakana run with no word of the table is Japanese written in
//     katakana (下タノ沢) and stays part of its word;
//   - the rest, the kanji and kana words, in Hepburn with their word joins
//     (word_joins.h); a former 町, 村 or 区 at the head of the name is a word
//     of its own when more than one character follows it, or one of 東 西 南
//     北 中 上 下 甲 乙 丙 丁 戊 己 庚 ("Asacho Imuro", "Sekimachi Higashi";
//     本町田 and 京町堀 stay whole); a kanji numeral before 丁目 or 町目 read as
//     that number is the number (高田町一丁目 ﾀｶﾀﾞﾁｮｳｲｯﾁｮｳﾒ "Takadacho 1-chome").
//
// In a building's name (`building`: the town of a code for one building's
// floors) the district before the building's own name stands apart where the
// building repeats it (赤坂赤坂トラストタワー "Akasaka Akasaka Trust Tower",
// 丸の内新丸の内ビルディング "Marunouchi Shimmarunouchi Building").
//
// Where the reading cannot be matched to the pieces of the kanji (a reading
// that does not hold the digits of the kanji's number, a letter read no way
// the table knows, a crafted line the matching gives up on), the name is
// written from its whole reading as one word, digits apart. Texts are
// Shift-JIS; the result is printable ASCII, each word capitalized (a unit
// after a number is lower case: "1-jo"), the words separated by one blank.
#pragma once

#include <string>
#include <string_view>

namespace novark::address {

// The town written `kanji` and read `kana` (its name alone, without the
// note), as words: "Kita 1-jo Nishi". Empty for an empty reading.
std::string RomanizeTown(std::string_view kanji, std::string_view kana, bool building = false);

// The floor a building code's note names, as a floor is written in an
// address: （１階） and （高層棟）（１２階） give "1F" and "12F"; any other note
// (（地階・階層不明）, （１～１９丁目）) gives "".
std::string FloorOfNote(std::string_view note);

}  // namespace novark::address
