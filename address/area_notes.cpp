// Notes of the list judged against an address.
#include "address/area_notes.h"

#include <algorithm>
#include <optional>

#include "address/wide_text.h"
#include "common/spelling_variants.h"

namespace novark::address {
namespace {

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

std::u32string HalfWidth(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) out.push_back(HalfWidthOf(c));
  return out;
}

// The groups of a note: the texts inside its top-level parentheses.
std::vector<std::u32string> Groups(std::u32string_view note) {
  std::vector<std::u32string> groups;
  int depth = 0;
  std::u32string current;
  for (char32_t c : note) {
    if (c == U'（') {
      if (depth++ > 0) current.push_back(c);
    } else if (c == U'）') {
      if (depth == 0) continue;
      if (--depth > 0) {
        current.push_back(c);
      } else {
        groups.push_back(std::move(current));
        current.clear();
      }
    } else if (depth > 0) {
      current.push_back(c);
    }
  }
  if (depth > 0 && !current.empty()) groups.push_back(std::move(current));  // cut short
  return groups;
}

// The items of a group, apart by 、 outside 「」.
std::vector<std::u32string> Items(std::u32string_view group) {
  std::vector<std::u32string> items(1);
  int quoted = 0;
  for (char32_t c : group) {
    if (c == U'「') ++quoted;
    if (c == U'」' && quoted > 0) --quoted;
    if (c == U'、' && quoted == 0) {
      items.emplace_back();
    } else {
      items.back().push_back(c);
    }
  }
  return items;
}

// 番地 and 番 name the same number.
bool SameUnit(NumberUnit a, NumberUnit b) {
  auto plain = [](NumberUnit u) { return u == NumberUnit::kBan ? NumberUnit::kBanchi : u; };
  return plain(a) == plain(b);
}

// A number of an item with its branch (N－B).
struct Place {
  long main = -1;
  long branch = -1;  // -1: none
};

// Numbers with a unit: a range (or one number), perhaps within a 丁目.
struct NumberItem {
  Place low, high;
  bool range = false;
  bool or_more = false;  // N番以上
  bool has_unit = false;
  NumberUnit unit = NumberUnit::kBanchi;
  long chome = -1;  // the 丁目 of a 番 range (３丁目１番～２８２番)
};

// Reads "[第]N[－B][unit]" at `at`; advances it.
std::optional<Place> ReadPlace(std::u32string_view text, std::size_t& at,
                               std::optional<NumberUnit>& unit) {
  if (at < text.size() && text[at] == U'第') ++at;
  auto number = [&]() -> long {
    long value = -1;
    while (at < text.size() && IsDigit(text[at])) {
      value = (value < 0 ? 0 : value) * 10 + static_cast<long>(text[at] - U'0');
      if (value > 100000000) return -1;
      ++at;
    }
    return value;
  };
  Place place;
  place.main = number();
  if (place.main < 0) return std::nullopt;
  if (at + 1 < text.size() && text[at] == U'-' && IsDigit(text[at + 1])) {
    ++at;
    place.branch = number();
  }
  for (const UnitWord& u : kUnitWords) {
    if (text.substr(at).starts_with(u.text)) {
      unit = u.unit;
      at += u.text.size();
      break;
    }
  }
  return place;
}

std::optional<NumberItem> ReadNumberItem(std::u32string_view item) {
  NumberItem out;
  std::size_t at = 0;
  std::optional<NumberUnit> first_unit, second_unit;
  std::optional<Place> low = ReadPlace(item, at, first_unit);
  if (!low) return std::nullopt;
  out.low = *low;
  // ３丁目１番～２８２番: a 丁目, then the range within it.
  if (first_unit == NumberUnit::kChome && at < item.size() && IsDigit(item[at])) {
    out.chome = low->main;
    first_unit.reset();
    low = ReadPlace(item, at, first_unit);
    if (!low) return std::nullopt;
    out.low = *low;
  }
  if (at < item.size() && item[at] == U'~') {
    ++at;
    std::optional<Place> high = ReadPlace(item, at, second_unit);
    if (!high) return std::nullopt;
    out.high = *high;
    out.range = true;
  }
  if (item.substr(at) == U"以上") {
    out.or_more = true;
    at = item.size();
  }
  if (at != item.size()) return std::nullopt;
  const std::optional<NumberUnit> unit = second_unit ? second_unit : first_unit;
  if (unit) {
    out.has_unit = true;
    out.unit = *unit;
  }
  return out;
}

// The address's number for a unit, and its branch (the number after it).
struct AddressPlace {
  bool known = false;   // false: the address says too little
  bool absent = false;  // the address has no such number
  Place place;
  std::size_t index = 0;  // of the number in the address's numbers
};

bool HasUnits(const std::vector<BlockNumber>& numbers) {
  for (const BlockNumber& n : numbers) {
    if (n.unit != NumberUnit::kNone) return true;
  }
  return false;
}

AddressPlace PlaceFor(const std::vector<BlockNumber>& numbers, NumberUnit unit) {
  AddressPlace out;
  if (numbers.empty()) return out;
  auto at = [&](std::size_t i) {
    out.known = true;
    out.index = i;
    out.place.main = numbers[i].value;
    if (i + 1 < numbers.size()) out.place.branch = numbers[i + 1].value;
    return out;
  };
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (SameUnit(numbers[i].unit, unit)) return at(i);
  }
  if (!HasUnits(numbers)) {
    return unit == NumberUnit::kGo ? out : at(0);
  }
  // Units written, but not this one.
  if (SameUnit(unit, NumberUnit::kBanchi)) {
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
      if (numbers[i].unit == NumberUnit::kChome) return at(i + 1);
    }
    if (numbers[0].unit == NumberUnit::kNone) return at(0);
  }
  out.known = true;
  out.absent = true;
  return out;
}

bool Before(const Place& a, const Place& b) {
  // b's missing branch reaches over every branch of its number.
  if (a.main != b.main) return a.main < b.main;
  return b.branch >= 0 && a.branch >= 0 && a.branch < b.branch;
}

NoteVerdict JudgeNumbers(const NumberItem& item, const AddressFacts& facts) {
  if (item.chome >= 0) {
    const AddressPlace chome = PlaceFor(facts.numbers, NumberUnit::kChome);
    if (!chome.known) return NoteVerdict::kUnknown;
    if (chome.absent || chome.place.main != item.chome) return NoteVerdict::kRefuses;
    // The 番 number after the 丁目.
    const std::size_t i = chome.index;
    if (i + 1 >= facts.numbers.size()) return NoteVerdict::kUnknown;
    NumberItem within = item;
    within.chome = -1;
    AddressFacts rest = facts;
    rest.numbers.assign(facts.numbers.begin() + static_cast<long>(i) + 1, facts.numbers.end());
    for (BlockNumber& n : rest.numbers) {
      if (n.unit == NumberUnit::kNone) n.unit = within.unit;
    }
    return JudgeNumbers(within, rest);
  }
  const AddressPlace address = PlaceFor(facts.numbers, item.unit);
  if (!address.known) return NoteVerdict::kUnknown;
  if (address.absent) return NoteVerdict::kRefuses;
  Place at = address.place;
  if (item.low.branch < 0 && !item.range) at.branch = -1;
  if (item.or_more) return Before(at, item.low) ? NoteVerdict::kRefuses : NoteVerdict::kAdmits;
  if (!item.range) {
    const bool same = at.main == item.low.main &&
                      (item.low.branch < 0 || (at.branch >= 0 && at.branch == item.low.branch));
    if (item.low.branch >= 0 && at.branch < 0 && at.main == item.low.main) {
      return NoteVerdict::kUnknown;
    }
    return same ? NoteVerdict::kAdmits : NoteVerdict::kRefuses;
  }
  Place low = item.low;
  if (low.branch < 0) low.branch = -1;
  const bool below = at.main < low.main || (at.main == low.main && low.branch >= 0 &&
                                            at.branch >= 0 && at.branch < low.branch);
  return below || Before(item.high, at) ? NoteVerdict::kRefuses : NoteVerdict::kAdmits;
}

// The length of `name` at the start of `text`, as typed or folded, in
// characters of `text`; 0 when it is not there.
std::size_t NameAt(std::u32string_view text, std::u32string_view name) {
  if (name.empty() || text.empty()) return 0;
  if (text.starts_with(name)) return name.size();
  const std::string typed = Narrow(text);
  std::vector<std::size_t> origin;
  const std::string folded = spelling::FoldSpelling(typed, &origin);
  const std::string folded_name = spelling::FoldSpelling(Narrow(name));
  if (folded_name.empty() || !folded.starts_with(folded_name) ||
      !spelling::IsFoldedCut(folded, folded_name.size())) {
    return 0;
  }
  return Wide(typed.substr(0, origin[folded_name.size()])).size();
}

NoteJudgement JudgeItem(std::u32string_view raw, const std::vector<std::u32string>& group_units,
                        std::size_t index, const AddressFacts& facts) {
  const std::u32string item = HalfWidth(raw);
  if (item == U"その他" || item == U"次のビルを除く") return {NoteVerdict::kOtherwise};
  if (item == U"高層棟" || item == U"低層棟" || item.empty()) return {NoteVerdict::kNothing};
  if (item == U"地階・階層不明") {
    if (facts.floor.empty() || facts.floor[0] == 'B') return {NoteVerdict::kAdmits};
    return {NoteVerdict::kOtherwise};
  }
  if (item.ends_with(U"階") && item.size() > 1 && IsDigit(item[item.size() - 2])) {
    const std::u32string floor = item.substr(0, item.size() - 1);
    bool digits = true;
    for (char32_t c : floor) digits = digits && IsDigit(c);
    if (digits) {
      if (facts.floor.empty()) return {NoteVerdict::kUnknown};
      return {std::string(floor.begin(), floor.end()) == facts.floor ? NoteVerdict::kAdmits
                                                                     : NoteVerdict::kRefuses};
    }
  }
  const bool has_units = HasUnits(facts.numbers);
  bool chome = false;
  for (const BlockNumber& n : facts.numbers) chome = chome || n.unit == NumberUnit::kChome;
  if (item == U"丁目") {
    if (chome) return {NoteVerdict::kAdmits};
    return {has_units ? NoteVerdict::kRefuses : NoteVerdict::kUnknown};
  }
  if (item == U"番地" || item == U"大字") {
    if (chome) return {NoteVerdict::kRefuses};
    return {has_units ? NoteVerdict::kAdmits : NoteVerdict::kUnknown};
  }
  if (DesignationLength(item) == item.size()) {
    if (facts.designation.empty()) return {NoteVerdict::kUnknown};
    return {FoldedDesignation(item) == FoldedDesignation(facts.designation)
                ? NoteVerdict::kAdmits
                : NoteVerdict::kRefuses};
  }
  if (!item.empty() && (IsDigit(item[0]) || item[0] == U'第')) {
    if (std::optional<NumberItem> numbers = ReadNumberItem(item)) {
      if (!numbers->has_unit) {
        // The unit of the next item that has one; 番地 when none has.
        for (std::size_t k = index + 1; k < group_units.size(); ++k) {
          std::optional<NumberItem> next = ReadNumberItem(group_units[k]);
          if (next && next->has_unit) {
            numbers->unit = next->unit;
            break;
          }
        }
      }
      return {JudgeNumbers(*numbers, facts)};
    }
    return {NoteVerdict::kUnknown};  // numbers in a form not read here (１区, 北２線…)
  }
  // 国見その他, 国見２３～２９８番地: a place, and of it what the other
  // areas do not hold, or the numbers given.
  if (item.size() > 3 && item.ends_with(U"その他")) {
    const std::u32string_view place = std::u32string_view(item).substr(0, item.size() - 3);
    if (std::size_t length = NameAt(facts.after_town, place)) {
      return {NoteVerdict::kOtherwise, length};
    }
    return {NoteVerdict::kRefuses};
  }
  const std::size_t digit = std::find_if(item.begin(), item.end(), IsDigit) - item.begin();
  if (digit > 0 && digit < item.size()) {
    if (std::optional<NumberItem> numbers =
            ReadNumberItem(std::u32string_view(item).substr(digit))) {
      const std::size_t length =
          NameAt(facts.after_town, std::u32string_view(item).substr(0, digit));
      if (length == 0) return {NoteVerdict::kRefuses};
      const NoteVerdict verdict = JudgeNumbers(*numbers, facts);
      return {verdict, verdict == NoteVerdict::kAdmits ? length : 0};
    }
  }
  // A place name; 烏帽子「榛名湖畔」 names 烏帽子.
  std::u32string_view name = item;
  if (std::size_t quote = name.find(U'「'); quote != std::u32string_view::npos && quote > 0) {
    name = name.substr(0, quote);
  }
  if (std::size_t length = NameAt(facts.after_town, name)) {
    return {NoteVerdict::kAdmits, length};
  }
  return {NoteVerdict::kRefuses};
}

NoteVerdict Combine(NoteVerdict a, NoteVerdict b, bool any) {
  // The order of precedence of a group's items (any) and a note's groups.
  constexpr NoteVerdict kAny[] = {NoteVerdict::kAdmits, NoteVerdict::kUnknown,
                                  NoteVerdict::kOtherwise, NoteVerdict::kRefuses,
                                  NoteVerdict::kNothing};
  constexpr NoteVerdict kAll[] = {NoteVerdict::kRefuses, NoteVerdict::kUnknown,
                                  NoteVerdict::kOtherwise, NoteVerdict::kAdmits,
                                  NoteVerdict::kNothing};
  for (NoteVerdict v : any ? kAny : kAll) {
    if (a == v || b == v) return v;
  }
  return NoteVerdict::kNothing;
}

}  // namespace

std::size_t DesignationLength(std::u32string_view text) {
  constexpr std::u32string_view kDirections[] = {U"上る",   U"上ル",   U"下る",   U"下ル",
                                                 U"東入る", U"東入ル", U"西入る", U"西入ル",
                                                 U"東入",   U"西入",   U"上",     U"下"};
  // The street's name: a few characters, no municipality.
  const std::size_t street = text.find(U'通');
  if (street == std::u32string_view::npos || street == 0 || street > 8) return 0;
  const std::u32string_view name = text.substr(0, street);
  if (name.find_first_of(U"市区郡村") != std::u32string_view::npos) return 0;
  for (std::size_t at = street + 2; at < text.size() && at < 24; ++at) {
    for (std::u32string_view direction : kDirections) {
      if (!text.substr(at).starts_with(direction)) continue;
      // 上 and 下 alone only where nothing or a blank follows, or 入.
      const std::size_t end = at + direction.size();
      if (direction.size() == 1 && end < text.size() && text[end] != U' ' && text[end] != U'　') {
        continue;
      }
      return end;
    }
  }
  return 0;
}

std::string FoldedDesignation(std::u32string_view designation) {
  std::u32string text(designation);
  for (char32_t& c : text) {
    if (c == U'ル') c = U'る';
  }
  for (std::u32string_view tail :
       {std::u32string_view(U"東入る"), std::u32string_view(U"西入る")}) {
    if (std::u32string_view(text).ends_with(tail)) text.pop_back();
  }
  if (std::u32string_view(text).ends_with(U"上") || std::u32string_view(text).ends_with(U"下")) {
    text.push_back(U'る');
  }
  return spelling::FoldSpelling(Narrow(text));
}

NoteJudgement JudgeNote(std::string_view note, const AddressFacts& facts) {
  NoteJudgement result;
  bool first_group = true;
  for (const std::u32string& group : Groups(Wide(note))) {
    const std::vector<std::u32string> items = Items(group);
    std::vector<std::u32string> half;
    for (const std::u32string& item : items) half.push_back(HalfWidth(item));
    NoteJudgement judged;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const NoteJudgement item = JudgeItem(items[i], half, i, facts);
      judged.verdict = i == 0 ? item.verdict : Combine(judged.verdict, item.verdict, true);
      if (item.verdict == NoteVerdict::kAdmits || item.verdict == NoteVerdict::kOtherwise) {
        judged.name_length = std::max(judged.name_length, item.name_length);
      }
    }
    if (judged.verdict == NoteVerdict::kNothing) continue;
    result.verdict = first_group ? judged.verdict : Combine(result.verdict, judged.verdict, false);
    result.name_length = std::max(result.name_length, judged.name_length);
    first_group = false;
  }
  if (result.verdict != NoteVerdict::kAdmits && result.verdict != NoteVerdict::kOtherwise) {
    result.name_length = 0;
  }
  return result;
}

}  // namespace novark::address
