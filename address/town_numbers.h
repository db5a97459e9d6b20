// Numbers in a town's name: kanji numerals and their values, how a number is
// read before 丁目, and the units that follow a number (town_words.h).
//
// Texts are Shift-JIS; readings are the list's half-width kana.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace novark::address {

// The value of one kanji numeral (〇 一 壱 二 … 九 as 0 to 9, 十 10, 百 100,
// 千 1000) or full-width digit (０ to ９); -1 for any other character.
int NumeralDigit(std::string_view character);

// The value of a run of characters NumeralDigit knows: positional for digits
// (２４ 24), with multipliers for kanji (二十四 24, 百二 102).
long NumeralValue(const std::vector<std::string_view>& characters);

// How the numbers 1 to 99 are read before 丁目 (1: ｲﾁ and ｲｯ, 8: ﾊﾁ and ﾊｯ,
// 12: ｼﾞｭｳﾆ); none for any other number.
std::vector<std::string> NumberReadings(long value);

// A unit after a number: its kanji, one of its readings, and how it is
// written after the number and a hyphen ("1-jo").
struct NumberUnit {
  std::string kanji;
  std::string kana;
  const char* romaji;
};

// Every unit with each of its readings, longer kanji first (丁目 before 町,
// 番町 before 番): 条 jo, 丁目 and 町目 chome, 地割 chiwari, 線 sen, 基線
// kisen, 号 go, 号地 gochi, 番町 and 番丁 bancho, 番地 banchi, 番 ban, 区 ku,
// 町内 chonai, 軒 ken, 町 machi or cho, の町 and 之町 no-machi or no-cho, の通り
// no-tori, ノ切 no-kiri.
const std::vector<NumberUnit>& NumberUnits();

}  // namespace novark::address
