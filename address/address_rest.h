// The rest of an address after its town: block numbers, building, floor and
// room, read character by character.
//
//   芝公園 | 四丁目2番8号                     numbers 4 (丁目) 2 (番) 8 (号)
//   奥沢   | 2-3-1 メゾン奥沢 201              numbers 2 3 1; building メゾン奥沢; room 201
//   霞が関 | 3-2-5 霞が関ビル12階              numbers 3 2 5; building 霞が関ビル; floor 12
//   長倉   | 字東原1234番地の5                 text 字東原 before the numbers 1234 (番地) 5
//
// Numbers are digits (half- or full-width) or kanji numerals (〇 to 九, 十,
// 百, 千: 二十三, 千二百). A number is followed by its unit (丁目 or 丁, 番地,
// 番, 号, 地割, 条, 線) or none, and numbers are joined by a unit, a hyphen
// of any width (- − ‐ ‑ – — ― －, and ー between digits) or の/ノ before
// a number; 第 before a number is passed over (第1地割). A run of kanji
// numerals starts a number only where a unit or joiner follows it (三田 is a
// name, 三丁目 a number). After a blank the numbers go on only with a number
// that has a unit of its own (4丁目 2番 8号).
//
// The building is what follows the numbers; at its end, read from the end:
// the room (101号室, 101室, #101, ＃101, No.101, a number of three or more
// digits, or any number after a blank or a hyphen) and before it the floor
// (12階, 12F, 地下1階, B1F, B1階). A number with 号室, 室, 階 or F right
// after the block numbers is a room or a floor as well (奥沢2-3-1-201号室).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace novark::address {

enum class NumberUnit { kNone, kChome, kBanchi, kBan, kGo, kChiwari, kJo, kSen };

// The words of the units as an address and the list's notes write them,
// longer words first (番地 before 番), so that the first that begins a text
// is its unit.
struct UnitWord {
  std::u32string_view text;
  NumberUnit unit;
};
// clang-format off
inline constexpr UnitWord kUnitWords[] = {
    {U"丁目", NumberUnit::kChome}, {U"番地", NumberUnit::kBanchi}, {U"地割", NumberUnit::kChiwari},
    {U"番", NumberUnit::kBan},     {U"号", NumberUnit::kGo},       {U"条", NumberUnit::kJo},
    {U"線", NumberUnit::kSen},
};
// clang-format on

struct BlockNumber {
  long value = 0;
  NumberUnit unit = NumberUnit::kNone;
};

struct AddressRest {
  std::u32string text_before;  // the text before the first number, trimmed
  std::vector<BlockNumber> numbers;
  std::u32string building;  // trimmed
  std::string floor;        // "12", "B1"; empty for none
  std::string room;         // "101", "A-101"; empty for none
};

AddressRest ReadAddressRest(std::u32string_view rest);

// The value of the kanji numerals `text` (〇 to 九, 十, 百, 千), or -1 when it
// holds anything else or is empty.
long KanjiNumberValue(std::u32string_view text);

// Half- and full-width blanks.
bool IsBlank(char32_t c);

}  // namespace novark::address
