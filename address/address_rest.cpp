// Block numbers, building, floor and room after the town.
#include "address/address_rest.h"

#include <algorithm>

#include "address/wide_text.h"

namespace novark::address {
namespace {

// Splits the text that follows a town into leading text, block numbers, building, floor and room.
// ReadAddressRest first brings the text to half width, because the helpers here test only ASCII
// digits, letters and hyphens. It then skips to the first position where NumberStartsAt holds and
// takes numbers for as long as something joins them. What is left becomes the building, and
// TakeRoomAndFloor takes a room and then a floor off its end, unless the number loop has already
// set them.
constexpr std::u32string_view kNumerals = U"〇一二三四五六七八九";

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

bool IsKanjiNumeral(char32_t c) {
  return kNumerals.find(c) != std::u32string_view::npos || c == U'十' || c == U'百' || c == U'千';
}

bool IsAsciiAlnum(char32_t c) {
  return IsDigit(c) || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

std::u32string_view Trimmed(std::u32string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A number at the start of `text`: its value and length; length 0 for none.
struct Number {
  long value = 0;
  std::size_t length = 0;
  // Makes NumberStartsAt ask for a fitting word after the numeral, since names contain numerals
  // too: the 三 of 三田 is no number.
  bool kanji = false;
};

Number NumberAt(std::u32string_view text) {
  Number n;
  std::size_t i = 0;
  // Nine digits at most go into the value, which keeps it within a 32-bit long; the rest of the
  // run still counts in the length, so it is not read as a second number.
  while (i < text.size() && IsDigit(text[i]) && i < 9) {
    n.value = n.value * 10 + static_cast<long>(text[i] - U'0');
    ++i;
  }
  if (i > 0) {
    while (i < text.size() && IsDigit(text[i])) ++i;  // a longer number keeps its first digits
    n.length = i;
    return n;
  }
  while (i < text.size() && IsKanjiNumeral(text[i])) ++i;
  // A long run of numerals is a name, not a number (and is looked at once).
  constexpr std::size_t kLongestKanjiNumber = 12;
  if (i == 0 || i > kLongestKanjiNumber) return n;
  n.value = KanjiNumberValue(text.substr(0, i));
  // A malformed run such as 二三十 gives length 0, which callers take as no number.
  if (n.value < 0) return {};
  n.length = i;
  n.kanji = true;
  return n;
}

const UnitWord* UnitAt(std::u32string_view text) {
  // The first entry that matches wins, so a word that begins with another, as 番地 does with 番, has
  // to stand before it in kUnitWords.
  for (const UnitWord& unit : kUnitWords) {
    if (text.starts_with(unit.text)) return &unit;
  }
  return nullptr;
}

bool IsHyphen(char32_t c) {
  return c == U'-';
}

// Where a room or floor word follows a number: 号室, 室, 階, F.
std::size_t RoomWord(std::u32string_view text) {
  if (text.starts_with(U"号室")) return 2;
  if (text.starts_with(U"室")) return 1;
  return 0;
}

std::size_t FloorWord(std::u32string_view text) {
  if (text.starts_with(U"階")) return 1;
  // F counts only when no letter or digit follows, so the F of 3Flat is not a floor.
  if (!text.empty() && (text[0] == U'F' || text[0] == U'f') &&
      (text.size() == 1 || !IsAsciiAlnum(text[1]))) {
    return 1;
  }
  return 0;
}

// True when a number starts at `text` (after an optional 第): digits, or
// kanji numerals that a unit, a joiner, a room or a floor word follows, or,
// right after a joiner (`joined`), the end or a blank (番地の五).
bool NumberStartsAt(std::u32string_view text, bool joined = false) {
  if (text.starts_with(U"第")) text.remove_prefix(1);
  const Number n = NumberAt(text);
  if (n.length == 0) return false;
  if (!n.kanji) return true;
  const std::u32string_view after = text.substr(n.length);
  if (joined && (after.empty() || IsBlank(after[0]))) return true;
  return UnitAt(after) || RoomWord(after) || FloorWord(after) ||
         (!after.empty() && IsHyphen(after[0]));
}

std::string Ascii(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) out += static_cast<char>(c);
  return out;
}

// Takes the room from the end of `building`, then the floor, as the header
// says.
void TakeRoomAndFloor(std::u32string& building, AddressRest& rest) {
  std::u32string_view b = Trimmed(building);
  auto token_before = [&](std::size_t end) {
    std::size_t start = end;
    while (start > 0 && (IsAsciiAlnum(b[start - 1]) || b[start - 1] == U'-')) --start;
    while (start < end && b[start] == U'-') ++start;
    return start;
  };
  if (rest.room.empty()) {
    // 号 alone marks a room only right after a digit: 101号 gives 101.
    std::size_t word = b.ends_with(U"号室") ? 2 : b.ends_with(U"室") ? 1 : 0;
    if (word == 0 && b.ends_with(U"号") && b.size() > 1 && IsDigit(b[b.size() - 2])) word = 1;
    if (word > 0) {
      const std::size_t end = b.size() - word;
      const std::size_t start = token_before(end);
      if (start < end) {
        // The token is copied as text, so leading zeros, letters and inner hyphens stay: A-101号室
        // gives A-101.
        rest.room = Ascii(b.substr(start, end - start));
        b = Trimmed(b.substr(0, start));
      }
    } else if (!b.empty() && IsAsciiAlnum(b.back())) {
      const std::size_t start = token_before(b.size());
      const std::u32string_view token = b.substr(start);
      const std::u32string_view before = b.substr(0, start);
      std::size_t digits = 0;
      for (char32_t c : token) digits += IsDigit(c) ? 1 : 0;
      // A bare number at the end is a room when it is marked (#5), stands apart (after a blank or
      // hyphen), or has three or more digits. メゾン205 gives room 205, while ビル21 keeps its 21 as
      // part of the name.
      const bool marked = before.ends_with(U"#") || before.ends_with(U"No.") ||
                          before.ends_with(U"NO.") || before.ends_with(U"no.");
      const bool apart = before.empty() || IsBlank(before.back()) || before.ends_with(U"-");
      // A token such as 12F is left in place for the floor step below.
      const bool floor = FloorWord(token.substr(token.size() - 1)) && digits > 0;
      if (digits > 0 && !floor && (marked || apart || digits >= 3) && IsDigit(token.back())) {
        rest.room = Ascii(token);
        b = before;
        if (b.ends_with(U"#")) b.remove_suffix(1);
        if (b.ends_with(U"No.") || b.ends_with(U"NO.") || b.ends_with(U"no.")) b.remove_suffix(3);
        while (b.ends_with(U"-")) b.remove_suffix(1);
        b = Trimmed(b);
      }
    }
  }
  // The floor is looked for after the room is gone, because it must now stand at the end:
  // 霞ビル12階101号室 loses 101号室, then 12階, and leaves 霞ビル.
  if (rest.floor.empty()) {
    std::size_t word = b.ends_with(U"階") ? 1 : 0;
    if (word == 0 && !b.empty() && (b.back() == U'F' || b.back() == U'f') && b.size() > 1 &&
        IsDigit(b[b.size() - 2])) {
      word = 1;
    }
    if (word > 0) {
      std::size_t start = b.size() - word;
      while (start > 0 && (IsDigit(b[start - 1]) || IsKanjiNumeral(b[start - 1]))) --start;
      const std::u32string_view digits = b.substr(start, b.size() - word - start);
      const Number n = NumberAt(digits);
      // The whole run must be one number; a mixed run such as 3十 stays in the building name.
      if (n.length == digits.size() && n.length > 0) {
        std::u32string_view before = b.substr(0, start);
        bool basement = false;
        if (before.ends_with(U"地下")) {
          basement = true;
          before.remove_suffix(2);
        } else if (before.ends_with(U"B") &&
                   (before.size() == 1 || !IsAsciiAlnum(before[before.size() - 2]))) {
          basement = true;
          before.remove_suffix(1);
        }
        rest.floor = (basement ? "B" : "") + std::to_string(n.value);
        b = Trimmed(before);
      }
    }
  }
  // b is a view into building itself, so the result is copied to a new string first, and building
  // must not be changed before this point.
  building = std::u32string(b);
}

}  // namespace

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'　';
}

long KanjiNumberValue(std::u32string_view text) {
  if (text.empty()) return -1;
  bool positional = false;
  // The first pass rejects foreign characters and picks the reading: without 十, 百 or 千 the
  // numerals are plain decimal digits, so 一〇一 is 101.
  for (char32_t c : text) {
    if (!IsKanjiNumeral(c)) return -1;
    if (c == U'十' || c == U'百' || c == U'千') positional = true;
  }
  if (!positional) {
    long value = 0;
    // The position in kNumerals is the digit's value, so the order of that string must not change.
    for (char32_t c : text) value = value * 10 + static_cast<long>(kNumerals.find(c));
    return value;
  }
  // 千二百三十四: each of 千 百 十 takes the digit before it (1 without one).
  long total = 0;
  // -1 means no digit is waiting, which keeps it distinct from 〇. For 千二百三十四 the total goes 1000,
  // 1200, 1230, and the waiting 4 is added at the end.
  long digit = -1;
  for (char32_t c : text) {
    const std::size_t d = kNumerals.find(c);
    if (d != std::u32string_view::npos) {
      if (digit >= 0) return -1;  // two digits together in a positional number
      digit = static_cast<long>(d);
      continue;
    }
    const long place = c == U'千' ? 1000 : c == U'百' ? 100 : 10;
    total += (digit < 0 ? 1 : digit) * place;
    digit = -1;
  }
  return total + (digit < 0 ? 0 : digit);
}

AddressRest ReadAddressRest(std::u32string_view typed) {
  std::u32string s;
  s.reserve(typed.size());
  for (char32_t c : typed) s.push_back(HalfWidthOf(c));
  const std::u32string_view text = Trimmed(s);
  AddressRest rest;

  // When no number starts anywhere, the whole text becomes text_before and the building stays
  // empty; ReadAddress relies on this when it looks for a building name without block numbers.
  std::size_t i = 0;
  while (i < text.size() && !NumberStartsAt(text.substr(i))) ++i;
  rest.text_before = std::u32string(Trimmed(text.substr(0, i)));

  while (i < text.size()) {
    std::u32string_view at = text.substr(i);
    const bool ordinal = at.starts_with(U"第");
    const Number n = NumberAt(at.substr(ordinal ? 1 : 0));
    if (n.length == 0) break;
    std::size_t used = (ordinal ? 1 : 0) + n.length;
    const std::u32string_view after = at.substr(used);
    // Room words are tested before units, since 号室 begins with 号 and 101号室 would otherwise become
    // a block number.
    if (std::size_t room = RoomWord(after)) {
      rest.room = std::to_string(n.value);
      i += used + room;
      break;
    }
    if (std::size_t floor = FloorWord(after)) {
      rest.floor = std::to_string(n.value);
      i += used + floor;
      break;
    }
    BlockNumber number{n.value, NumberUnit::kNone};
    if (const UnitWord* unit = UnitAt(after)) {
      number.unit = unit->unit;
      used += unit->text.size();
    }
    rest.numbers.push_back(number);
    i += used;
    // What joins the next number to this one.
    at = text.substr(i);
    // A joiner is passed over only if a number follows it; otherwise it stays with the building
    // text. After a joiner a kanji numeral may end the text, as in 番地の五.
    if (!at.empty() && (IsHyphen(at[0]) || at[0] == U'ー' || at[0] == U'の' || at[0] == U'ノ') &&
        NumberStartsAt(at.substr(1), true)) {
      ++i;
      continue;
    }
    // A unit lets the next number follow directly: 四丁目2番8号 gives 4, 2, 8.
    if (number.unit != NumberUnit::kNone && NumberStartsAt(at)) continue;
    std::size_t blanks = 0;
    while (blanks < at.size() && IsBlank(at[blanks])) ++blanks;
    if (blanks > 0 && NumberStartsAt(at.substr(blanks))) {
      const std::u32string_view next = at.substr(blanks);
      const std::size_t skip = next.starts_with(U"第") ? 1 : 0;
      const Number m = NumberAt(next.substr(skip));
      const UnitWord* unit = UnitAt(next.substr(skip + m.length));
      // After a blank, only a number with a unit goes on with the block: 4丁目 2番 continues, but in
      // 2-3 101 the 101 is left to the building and becomes the room. 条 and 線 do not continue it
      // either.
      if (unit && unit->unit != NumberUnit::kJo && unit->unit != NumberUnit::kSen) {
        i += blanks;
        continue;
      }
    }
    break;
  }
  rest.building = std::u32string(Trimmed(text.substr(std::min(i, text.size()))));
  TakeRoomAndFloor(rest.building, rest);
  return rest;
}

}  // namespace novark::address
