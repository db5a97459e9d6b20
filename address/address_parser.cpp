// A whole address read into its area and what follows the area.
#include "address/address_parser.h"

#include <algorithm>
#include <optional>
#include <set>

#include "address/address_rest.h"
#include "address/address_texts.h"
#include "address/area_notes.h"
#include "address/romanized_address.h"
#include "address/wide_text.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"
#include "common/spelling_variants.h"

namespace novark::address {
namespace {

using AreaId = AreaIndex::AreaId;

// No address is longer; a longer line is no address, and is not read.
constexpr std::size_t kLongestAddress = 1024;
using MunicipalityId = AreaIndex::MunicipalityId;

std::string Sj(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

const std::string& FullWidthBlank() {
  static const std::string blank = Sj("　");
  return blank;
}

// The offset after the blanks (half- and full-width) at `at`.
std::size_t SkipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size()) {
    if (s[at] == ' ' || s[at] == '\t') {
      ++at;
    } else if (s.substr(at).starts_with(FullWidthBlank())) {
      at += FullWidthBlank().size();
    } else {
      break;
    }
  }
  return at;
}

std::string_view TrimmedSjis(std::string_view s) {
  s.remove_prefix(SkipBlanks(s, 0));
  std::size_t end = 0;  // after the last character that is no blank
  std::size_t at = 0;
  for (std::string_view c : SjisCharacters(s)) {
    at += c.size();
    const bool blank = c == " " || c == "\t" || c == "\r" || c == "\n" || c == FullWidthBlank();
    if (!blank) end = at;
  }
  return s.substr(0, end);
}

// Bytes of the first `count` characters of `text`.
std::size_t BytesOfCharacters(std::string_view text, std::size_t count) {
  std::size_t bytes = 0;
  for (std::string_view c : SjisCharacters(text)) {
    if (count-- == 0) break;
    bytes += c.size();
  }
  return bytes;
}

// A municipality the address may name, and where its name ends.
struct Candidate {
  MunicipalityId municipality = 0;
  std::size_t name_start = 0, name_end = 0;
  bool folded = false;     // the name matched folded
  bool from_code = false;  // no name: the municipality of the typed code
};

// A town of a candidate, and where the address goes on after it.
struct TownMatch {
  Candidate candidate;
  bool found = false;  // a town, or the municipality's areas without one
  bool has_town = false;
  bool folded = false;
  std::size_t town_start = 0, town_end = 0;
  std::string town;  // the list's name
  std::vector<AreaId> areas;
  std::u32string designation;
  // Text the list does not have stands between the town and the numbers
  // (芝 + 公圓4-2-8): perhaps not the town meant.
  bool unlisted_text = false;
  // Text before the numbers, or without numbers after the town (見沼 + 区).
  bool leftover = false;
};

// What the address says after a town that ends at `at`: text before its
// block numbers that is no 字 name (a town the list does not have, or
// misspelt), or any text before them or without them.
struct TextAfterTown {
  bool unlisted = false;
  bool any = false;
};

TextAfterTown TextAfter(std::string_view s, std::size_t at) {
  const AddressRest rest = ReadAddressRest(Wide(s.substr(at)));
  return {
      !rest.text_before.empty() && !rest.numbers.empty() && !rest.text_before.starts_with(U"字"),
      !rest.text_before.empty()};
}

// The town of municipality `m` at `at`: as typed, folded, or after a Kyoto
// street designation.
TownMatch MatchTown(const AreaIndex& index, const Candidate& c, std::string_view s,
                    std::size_t at) {
  TownMatch match;
  match.candidate = c;
  for (int pass = 0; pass < 2; ++pass) {
    const std::string_view text = s.substr(at);
    if (std::size_t length = index.LongestTownPrefix(c.municipality, text, false)) {
      match.found = match.has_town = true;
      match.town_start = at;
      match.town_end = at + length;
      match.town = text.substr(0, length);
      match.areas = index.AreasOfTown(c.municipality, match.town);
      const TextAfterTown after = TextAfter(s, match.town_end);
      match.unlisted_text = after.unlisted;
      match.leftover = after.any;
      if (!after.any) return match;
    }
    std::vector<std::size_t> origin;
    const std::string folded = spelling::FoldSpelling(text, &origin);
    const std::size_t length = index.LongestTownPrefix(c.municipality, folded, true);
    if (length > 0 && (!match.found || at + origin[length] > match.town_end)) {
      match.found = match.has_town = match.folded = true;
      match.town_start = at;
      match.town_end = at + origin[length];
      match.areas = index.AreasOfFoldedTown(c.municipality, folded.substr(0, length));
      match.town = index.Town(match.areas.front());
      const TextAfterTown after = TextAfter(s, match.town_end);
      match.unlisted_text = after.unlisted;
      match.leftover = after.any;
    }
    if (match.found || pass == 1) return match;
    // 大宮通椹木町下る一町目: the designation, then the town.
    const std::u32string wide = Wide(text.substr(0, std::min<std::size_t>(text.size(), 96)));
    const std::size_t designation = DesignationLength(wide);
    if (designation == 0) break;
    match.designation = wide.substr(0, designation);
    at = SkipBlanks(s, at + BytesOfCharacters(text, designation));
  }
  match.designation.clear();
  return match;
}

// The areas of the town that its notes admit for the facts.
struct Choice {
  std::vector<AreaId> areas;
  std::size_t name_length = 0;  // of a place name that a note took
  bool none_fits = false;
};

Choice Choose(const AreaIndex& index, const std::vector<AreaId>& areas, const AddressFacts& facts,
              std::string_view typed_code) {
  Choice choice;
  std::vector<NoteJudgement> judged;
  for (AreaId id : areas) judged.push_back(JudgeNote(index.NoteInParentheses(id), facts));
  auto take = [&](auto wanted) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
      if (!wanted(judged[i].verdict)) continue;
      choice.areas.push_back(areas[i]);
      choice.name_length = std::max(choice.name_length, judged[i].name_length);
    }
  };
  // The code written with the address decides wherever the notes allow it
  // (〒100-6012 …霞が関霞が関ビル: the 12th floor, though no floor is written).
  if (!typed_code.empty()) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
      if (index.PostalCode(areas[i]) != typed_code) continue;
      if (judged[i].verdict == NoteVerdict::kRefuses) continue;
      choice.areas.push_back(areas[i]);
      choice.name_length = std::max(choice.name_length, judged[i].name_length);
    }
    if (!choice.areas.empty()) return choice;
  }
  auto is = [](NoteVerdict v) { return [v](NoteVerdict x) { return x == v; }; };
  // An area without a note of its own, beside areas with one, holds the rest.
  auto otherwise = [](NoteVerdict x) {
    return x == NoteVerdict::kOtherwise || x == NoteVerdict::kNothing;
  };
  auto count = [&](auto wanted) {
    return std::count_if(judged.begin(), judged.end(),
                         [&](const NoteJudgement& j) { return wanted(j.verdict); });
  };
  if (areas.size() == 1 || count(is(NoteVerdict::kNothing)) == static_cast<long>(areas.size())) {
    take([](NoteVerdict) { return true; });
  } else if (count(is(NoteVerdict::kAdmits)) > 0) {
    take(is(NoteVerdict::kAdmits));
  } else if (count(is(NoteVerdict::kUnknown)) > 0) {
    take([&](NoteVerdict x) { return x == NoteVerdict::kUnknown || otherwise(x); });
  } else if (count(otherwise) > 0) {
    take(otherwise);
  } else {
    take([](NoteVerdict) { return true; });
    choice.none_fits = true;
  }
  return choice;
}

std::set<std::string> CodesOf(const AreaIndex& index, const std::vector<AreaId>& areas) {
  std::set<std::string> codes;
  for (AreaId id : areas) codes.emplace(index.PostalCode(id));
  return codes;
}

// "〒060-0001 北海道札幌市中央区北一条西（１～１９丁目）": an area as a candidate.
std::string CandidateText(const AreaIndex& index, AreaId id) {
  const AreaIndex::Municipality& m = index.municipality(index.MunicipalityOf(id));
  return Sj("〒") + HyphenatedPostalCode(index.PostalCode(id)) + " " + m.prefecture + m.city +
         index.TownWhole(id);
}

std::string JoinCandidates(const AreaIndex& index, const std::vector<AreaId>& areas) {
  std::string out;
  for (AreaId id : areas) {
    if (!out.empty()) out += Sj(texts::kListSeparator);
    out += CandidateText(index, id);
  }
  return out;
}

std::string FoldedWarning(std::string_view typed, std::string_view listed) {
  return Sj(texts::kFoldedBefore) + std::string(typed) + Sj(texts::kFoldedMiddle) +
         std::string(listed) + Sj(texts::kFoldedAfter);
}

// Where the town is a building of the list (霞が関霞が関ビル), the town it
// stands in: the longest other town of the municipality that the name
// begins with; empty when none.
std::string BuildingTownOf(const AreaIndex& index, MunicipalityId m, std::string_view town,
                           const std::vector<AreaId>& areas) {
  bool floors = false;
  const std::string floor_word = Sj("階");
  for (AreaId id : areas)
    floors = floors || index.NoteInParentheses(id).find(floor_word) != std::string::npos;
  if (!floors) return {};
  std::vector<std::string_view> chars = SjisCharacters(town);
  std::size_t length = town.size();
  while (chars.size() > 1) {
    length -= chars.back().size();
    chars.pop_back();
    if (!index.AreasOfTown(m, town.substr(0, length)).empty()) {
      return std::string(town.substr(0, length));
    }
  }
  return {};
}

}  // namespace

std::string ReadAddressResult::Block() const {
  std::string out;
  for (const BlockNumber& n : numbers) out += (out.empty() ? "" : "-") + std::to_string(n.value);
  return out;
}

std::string LeadingPostalCode(std::string_view text, std::string_view* rest) {
  std::size_t at = SkipBlanks(text, 0);
  for (const std::string& mark : {Sj("〒"), Sj("郵便番号")}) {
    if (text.substr(at).starts_with(mark)) {
      at = SkipBlanks(text, at + mark.size());
      for (const std::string& colon : {std::string(":"), Sj("：")}) {
        if (text.substr(at).starts_with(colon)) at = SkipBlanks(text, at + colon.size());
      }
      break;
    }
  }
  std::string digits;
  std::size_t end = at;
  const std::u32string wide = Wide(text.substr(at, 32));
  std::size_t chars = 0;
  bool hyphen = false;
  for (char32_t c : wide) {
    const char32_t h = HalfWidthOf(c);
    if (h >= U'0' && h <= U'9') {
      digits += static_cast<char>(h);
    } else if ((h == U'-' || c == U'ー') && digits.size() == 3 && !hyphen) {
      hyphen = true;
    } else {
      break;
    }
    ++chars;
    if (digits.size() == 7) break;
  }
  if (digits.size() != 7) return {};
  end = at + BytesOfCharacters(text.substr(at), chars);
  // A code is a word of its own: 1000001 but not 10000012.
  const std::u32string after = Wide(text.substr(end, 4));
  if (!after.empty() && HalfWidthOf(after[0]) >= U'0' && HalfWidthOf(after[0]) <= U'9') return {};
  if (rest) *rest = text.substr(end);
  return digits;
}

bool BeginsAsWholeAddress(const AreaIndex& index, std::string_view text) {
  const std::string_view typed = text.substr(SkipBlanks(text, 0));
  if (!LeadingPostalCode(typed, nullptr).empty() || index.LongestPrefecture(typed) > 0) return true;
  if (!index.MunicipalityNameLengths(typed, false).empty()) return true;
  return !index.MunicipalityNameLengths(spelling::FoldSpelling(typed), true).empty();
}

ReadAddressResult ReadAddress(const AreaIndex& index, std::string_view address) {
  ReadAddressResult result;
  std::string_view rest_of_code = address;
  result.typed_code = LeadingPostalCode(address, &rest_of_code);
  const std::string s(TrimmedSjis(result.typed_code.empty() ? address : rest_of_code));
  const std::vector<AreaId> code_areas =
      result.typed_code.empty() ? std::vector<AreaId>() : index.AreasOfCode(result.typed_code);
  if (!result.typed_code.empty() && code_areas.empty()) {
    result.warnings.push_back(Sj(texts::kNoCode) + HyphenatedPostalCode(result.typed_code));
  }
  if (s.empty() && code_areas.empty()) {
    result.error = Sj(texts::kNoAddress);
    return result;
  }
  if (address.size() > kLongestAddress) {
    result.error = Sj(texts::kTooLong);
    return result;
  }

  // The prefecture, then the municipalities the address may name.
  const std::size_t prefecture_length = index.LongestPrefecture(s);
  const std::string_view prefecture = std::string_view(s).substr(0, prefecture_length);
  const std::size_t q = SkipBlanks(s, prefecture_length);
  const std::string_view after_prefecture = std::string_view(s).substr(q);
  std::vector<Candidate> candidates;
  auto add = [&](std::span<const MunicipalityId> ids, std::size_t end, bool folded) {
    for (MunicipalityId m : ids) {
      if (!prefecture.empty() && index.municipality(m).prefecture != prefecture) continue;
      candidates.push_back({m, q, end, folded, false});
    }
  };
  for (std::size_t length : index.MunicipalityNameLengths(after_prefecture, false)) {
    add(index.MunicipalitiesNamed(after_prefecture.substr(0, length)), q + length, false);
  }
  if (candidates.empty()) {
    std::vector<std::size_t> origin;
    const std::string folded = spelling::FoldSpelling(after_prefecture, &origin);
    for (std::size_t length : index.MunicipalityNameLengths(folded, true)) {
      add(index.MunicipalitiesFoldedNamed(folded.substr(0, length)), q + origin[length], true);
    }
  }
  // A municipality named twice (札幌市 and 札幌市清田区) is read by its longer
  // name.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.name_end > b.name_end; });
  for (auto it = candidates.begin(); it != candidates.end();) {
    const bool again = std::any_of(candidates.begin(), it, [&](const Candidate& c) {
      return c.municipality == it->municipality;
    });
    it = again ? candidates.erase(it) : it + 1;
  }
  if (candidates.empty()) {
    for (AreaId id : code_areas) {
      const MunicipalityId m = index.MunicipalityOf(id);
      if (std::none_of(candidates.begin(), candidates.end(),
                       [&](const Candidate& c) { return c.municipality == m; })) {
        candidates.push_back({m, q, q, false, true});
      }
    }
  }
  if (candidates.empty()) {
    // No municipality written: the towns of that name anywhere.
    std::size_t length = 0;
    for (MunicipalityId m : index.MunicipalitiesOfTownPrefix(after_prefecture, &length)) {
      if (prefecture.empty() || index.municipality(m).prefecture == prefecture) {
        candidates.push_back({m, q, q, false, false});
      }
    }
  }
  if (candidates.empty()) {
    result.error = prefecture.empty() ? Sj(texts::kNoMunicipality) + s
                                      : std::string(prefecture) + Sj(texts::kNoMunicipalityIn) +
                                            std::string(after_prefecture);
    return result;
  }

  // The town of each; the best: a town as typed over a folded one over none,
  // then the longest reading.
  std::vector<TownMatch> matches;
  std::string unfound;  // the text where no town was found
  std::string unfound_in;
  for (const Candidate& c : candidates) {
    const std::size_t at = SkipBlanks(s, c.name_end);
    TownMatch match = MatchTown(index, c, s, at);
    if (!match.found) {
      const AddressRest rest = ReadAddressRest(Wide(std::string_view(s).substr(at)));
      std::vector<AreaId> whole = index.AreasOfTown(c.municipality, "");
      if (rest.text_before.empty() && (!whole.empty() || c.from_code)) {
        match.found = true;
        match.town_start = match.town_end = at;
        match.areas = whole;
      } else if (unfound.empty() || !c.from_code) {
        unfound = Narrow(rest.text_before.empty() ? Wide(std::string_view(s).substr(at))
                                                  : rest.text_before);
        const AreaIndex::Municipality& m = index.municipality(c.municipality);
        unfound_in = m.prefecture + m.city;
      }
    }
    if (match.found) matches.push_back(std::move(match));
  }
  if (matches.empty()) {
    result.error = Sj(texts::kNoTownBefore) + unfound + Sj(texts::kNoTownAfter) + unfound_in;
    return result;
  }
  auto rank = [](const TownMatch& m) {
    return std::make_tuple(!m.unlisted_text, !m.leftover, m.has_town, m.town_end,
                           m.candidate.name_end, !m.folded, !m.candidate.folded);
  };
  std::stable_sort(matches.begin(), matches.end(),
                   [&](const TownMatch& a, const TownMatch& b) { return rank(a) > rank(b); });
  std::vector<TownMatch> best;
  for (const TownMatch& m : matches) {
    if (rank(m) != rank(matches.front())) break;
    if (std::none_of(best.begin(), best.end(), [&](const TownMatch& b) {
          return b.candidate.municipality == m.candidate.municipality;
        })) {
      best.push_back(m);
    }
  }
  // Several municipalities with the town: the typed code may choose.
  if (best.size() > 1 && !code_areas.empty()) {
    std::vector<TownMatch> with_code;
    for (const TownMatch& m : best) {
      for (AreaId id : m.areas) {
        if (index.PostalCode(id) == result.typed_code) {
          with_code.push_back(m);
          break;
        }
      }
    }
    if (!with_code.empty()) best = with_code;
  }
  if (best.size() > 1) {
    std::string names;
    constexpr std::size_t kListed = 10;
    if (best.size() > kListed) best.resize(kListed);
    for (const TownMatch& m : best) {
      const AreaIndex::Municipality& mu = index.municipality(m.candidate.municipality);
      if (!names.empty()) names += Sj(texts::kListSeparator);
      names += mu.prefecture + mu.city + m.town;
      result.areas.insert(result.areas.end(), m.areas.begin(), m.areas.end());
    }
    result.outcome = ReadAddressResult::Outcome::kAmbiguous;
    result.error = Sj(texts::kSeveralMunicipalities) + names;
    return result;
  }
  TownMatch match = best.front();
  const MunicipalityId m = match.candidate.municipality;
  if (match.candidate.folded) {
    result.warnings.push_back(FoldedWarning(
        std::string_view(s).substr(match.candidate.name_start,
                                   match.candidate.name_end - match.candidate.name_start),
        index.municipality(m).city));
  }
  if (match.folded) {
    result.warnings.push_back(FoldedWarning(
        std::string_view(s).substr(match.town_start, match.town_end - match.town_start),
        match.town));
  }
  result.designation = Narrow(match.designation);

  // The rest, and the building of the list it may name.
  const std::u32string after_town = Wide(std::string_view(s).substr(match.town_end));
  AddressRest rest = ReadAddressRest(after_town);
  std::vector<AreaId> areas = match.areas;
  if (match.has_town) {
    result.building_town = BuildingTownOf(index, m, match.town, areas);
  }
  // Without block numbers, all that follows the town may name the building.
  const std::u32string building_text =
      rest.numbers.empty() ? rest.text_before + rest.building : rest.building;
  if (match.has_town && result.building_town.empty() && !building_text.empty()) {
    const std::string building = match.town + Narrow(building_text);
    std::vector<AreaId> in_building = index.AreasOfTown(m, building);
    if (in_building.empty()) {
      in_building = index.AreasOfFoldedTown(m, spelling::FoldSpelling(building));
    }
    if (!in_building.empty()) {
      areas = in_building;
      result.building_town = match.town;
    }
  }
  AddressFacts facts{rest.numbers, after_town, rest.floor, match.designation};
  for (char32_t c : std::u32string(facts.after_town)) {
    if (!IsBlank(c)) break;
    facts.after_town.erase(0, 1);
  }
  Choice choice;
  if (!match.has_town && match.candidate.from_code) {
    // No town written: the code's own areas in the municipality.
    std::vector<AreaId> own;
    for (AreaId id : code_areas) {
      if (index.MunicipalityOf(id) == m) own.push_back(id);
    }
    choice = Choose(index, own, facts, result.typed_code);
  } else {
    choice = Choose(index, areas, facts, result.typed_code);
  }
  if (choice.name_length > 0) {
    rest = ReadAddressRest(std::u32string_view(facts.after_town).substr(choice.name_length));
  }
  result.numbers = rest.numbers;
  result.building = Narrow(rest.building);
  result.floor = rest.floor;
  result.room = rest.room;
  if (!rest.text_before.empty() && !rest.numbers.empty() && !rest.text_before.starts_with(U"字")) {
    // 芝公圓4-2-8: the list has 芝, but the address means another town.
    const AreaIndex::Municipality& mu = index.municipality(m);
    result.areas.clear();
    result.numbers.clear();
    result.building.clear();
    result.floor.clear();
    result.room.clear();
    result.error = Sj(texts::kNoTownBefore) +
                   std::string(std::string_view(s).substr(match.town_start,
                                                          match.town_end - match.town_start)) +
                   Narrow(rest.text_before) + Sj(texts::kNoTownAfter) + mu.prefecture + mu.city;
    return result;
  }
  if (!rest.text_before.empty()) {
    const std::string before = Narrow(rest.text_before);
    result.warnings.push_back(Sj(texts::kUnlistedBefore) + before + Sj(texts::kUnlistedAfter));
    result.building = before + (result.building.empty() ? "" : " ") + result.building;
  }
  if (result.building_town.size() && result.building.empty()) {
    result.building = match.town.substr(result.building_town.size());
  }

  // The code: the areas' own, or the typed one among them.
  std::set<std::string> codes = CodesOf(index, choice.areas);
  if (!result.typed_code.empty() && codes.size() > 1 && codes.contains(result.typed_code)) {
    std::vector<AreaId> typed;
    for (AreaId id : choice.areas) {
      if (index.PostalCode(id) == result.typed_code) typed.push_back(id);
    }
    choice.areas = typed;
    codes = {result.typed_code};
  }
  result.areas = choice.areas;
  if (codes.size() != 1 || choice.none_fits) {
    result.outcome = ReadAddressResult::Outcome::kAmbiguous;
    result.error = Sj(choice.none_fits ? texts::kNoneFits : texts::kSeveralCodes) +
                   JoinCandidates(index, choice.areas);
    return result;
  }
  result.outcome = ReadAddressResult::Outcome::kFound;
  result.postal_code = *codes.begin();
  if (!match.has_town && !match.candidate.from_code && index.HasTowns(m)) {
    result.warnings.push_back(Sj(texts::kWholeMunicipality));
  }
  if (!result.typed_code.empty() && result.typed_code != result.postal_code) {
    result.warnings.push_back(
        Sj(texts::kCodeMismatchBefore) + HyphenatedPostalCode(result.typed_code) +
        Sj(texts::kCodeMismatchMiddle) + HyphenatedPostalCode(result.postal_code) +
        Sj(texts::kCodeMismatchAfter));
  }
  return result;
}

}  // namespace novark::address
