// The areas of two lists compared, and the report of what changed.
#include "address/change_report.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <utility>

#include "address/list_alignment.h"
#include "address/romanized_address.h"
#include "common/sjis.h"

namespace novark::address {
namespace {

constexpr std::string_view kArrow = " → ";

std::string CountsText(const ChangeCounts& counts) {
  std::string text;
  text += kAddedWord;
  text += " " + std::to_string(counts.added) + ", ";
  text += kRemovedWord;
  text += " " + std::to_string(counts.removed) + ", ";
  text += kChangedWord;
  text += " " + std::to_string(counts.changed);
  return text;
}

// An area of a list with the hash of its identity beside it, so that most
// comparisons of the sort need no look at the area itself.
struct Keyed {
  std::uint64_t hash;
  std::size_t area;
};

// The areas of a list in the order the comparison walks: by the hash of the
// identity, then the identity, then the content, then list order. The areas
// of one identity stand together, equal ones side by side, and both lists
// are in the same order, which is all the walk needs.
std::vector<Keyed> SortedForComparison(const ListAreas& list, const std::vector<bool>& matched) {
  std::vector<Keyed> order;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!matched[i]) order.push_back({list.IdentityHash(i), i});
  }
  std::sort(order.begin(), order.end(), [&list](const Keyed& a, const Keyed& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    if (int c = list.Identity(a.area).compare(list.Identity(b.area)); c != 0) return c < 0;
    if (int c = list.Content(a.area).compare(list.Content(b.area)); c != 0) return c < 0;
    return a.area < b.area;
  });
  return order;
}

// The order of SortedForComparison between two areas' identities.
int CompareIdentities(const ListAreas& a_list, const Keyed& a, const ListAreas& b_list,
                      const Keyed& b) {
  if (a.hash != b.hash) return a.hash < b.hash ? -1 : 1;
  return a_list.Identity(a.area).compare(b_list.Identity(b.area));
}

// The areas of one identity on both sides: the equal ones matched, the rest
// paired in list order as changed, what remains added or removed.
void CompareIdentity(const ListAreas& old_list, std::span<const Keyed> old_group,
                     const ListAreas& new_list, std::span<const Keyed> new_group,
                     std::vector<AreaChange>& changes) {
  std::vector<std::size_t> old_left;
  std::vector<std::size_t> new_left;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < old_group.size() && j < new_group.size()) {
    const int c = old_list.Content(old_group[i].area).compare(new_list.Content(new_group[j].area));
    if (c == 0) {
      ++i;
      ++j;
    } else if (c < 0) {
      old_left.push_back(old_group[i++].area);
    } else {
      new_left.push_back(new_group[j++].area);
    }
  }
  for (; i < old_group.size(); ++i) old_left.push_back(old_group[i].area);
  for (; j < new_group.size(); ++j) new_left.push_back(new_group[j].area);
  std::sort(old_left.begin(), old_left.end());
  std::sort(new_left.begin(), new_left.end());
  const std::size_t paired = std::min(old_left.size(), new_left.size());
  for (std::size_t k = 0; k < paired; ++k) {
    changes.push_back({ChangeKind::kChanged, old_left[k], new_left[k]});
  }
  for (std::size_t k = paired; k < old_left.size(); ++k) {
    changes.push_back({ChangeKind::kRemoved, old_left[k], 0});
  }
  for (std::size_t k = paired; k < new_left.size(); ++k) {
    changes.push_back({ChangeKind::kAdded, 0, new_left[k]});
  }
}

// The end of the run of areas with the identity of order[from].
std::size_t IdentityEnd(const ListAreas& list, const std::vector<Keyed>& order, std::size_t from) {
  std::size_t to = from + 1;
  while (to < order.size() && CompareIdentities(list, order[to], list, order[from]) == 0) ++to;
  return to;
}

// The values of fields 3 to 9 of a line (postal code, readings, names), as
// the record file's reader reads a value: after an opening quote, up to the
// next quote or comma. False for a line with fewer than nine fields.
bool AddressValues(std::string_view line, std::array<std::string_view, 7>& values) {
  std::size_t start = 0;
  for (int field = 1; field < 3; ++field) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::size_t end = line.find(',', start);
    if (end == std::string_view::npos) {
      if (k + 1 < values.size()) return false;
      end = line.size();
    }
    std::string_view value = line.substr(start, end - start);
    if (!value.empty() && value.front() == '"') value.remove_prefix(1);
    value = value.substr(0, value.find('"'));
    values[k] = value;
    start = end + 1;
  }
  return true;
}

std::uint64_t HashOf(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

bool SameArea(const ListAreas& old_list, std::size_t i, const ListAreas& new_list, std::size_t j) {
  return old_list.WholeHash(i) == new_list.WholeHash(j) &&
         old_list.Identity(i).size() == new_list.Identity(j).size() &&
         old_list.Whole(i) == new_list.Whole(j);
}

// The areas that stand alike in both lists, found by walking both in their
// order: equal areas side by side are matched; after a difference, the next
// kLookAhead areas of each are searched for the nearest pair of equal ones,
// where the walk goes on. Matched areas are equal in identity and content,
// so the comparison of the rest reports what a comparison of all would; the
// walk only spares it the sort of a whole list.
void MatchInOrder(const ListAreas& old_list, std::vector<bool>& old_matched,
                  const ListAreas& new_list, std::vector<bool>& new_matched) {
  constexpr std::size_t kLookAhead = 16;
  const std::size_t n = old_list.size();
  const std::size_t m = new_list.size();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n && j < m) {
    if (SameArea(old_list, i, new_list, j)) {
      old_matched[i++] = true;
      new_matched[j++] = true;
      continue;
    }
    bool found = false;
    for (std::size_t step = 1; step <= kLookAhead && !found; ++step) {
      for (std::size_t a = 0; a <= step; ++a) {
        const std::size_t b = step - a;
        if (i + a < n && j + b < m && SameArea(old_list, i + a, new_list, j + b)) {
          i += a;
          j += b;
          found = true;
          break;
        }
      }
    }
    if (!found) {
      ++i;
      ++j;
    }
  }
}

}  // namespace

void ListAreas::AddLine(std::string_view line) {
  const long record = ++line_number_;
  // Fields 3 to 9: code, prefecture, city and town readings, then names.
  std::array<std::string_view, 7> v;
  if (!AddressValues(line, v)) return;
  const std::string_view code = v[0];
  const std::string_view town = v[6];
  const std::string_view town_kana = v[3];
  Pending& p = pending_;
  const bool continues =
      p.open && p.open_parentheses > 0 && record == p.last_record + 1 && code == p.parts[kCode];
  if (continues) {
    p.parts[kTownWhole] += town;
    // A reading that repeats the first line's is that line's reading again.
    if (town_kana != p.first_town_kana) p.parts[kTownKana] += town_kana;
  } else {
    Close();
    p.open = true;
    p.first_record = record;
    p.open_parentheses = 0;
    p.parts[kCode] = code;
    p.parts[kPrefecture] = v[4];
    p.parts[kCity] = v[5];
    p.parts[kTownWhole] = town;
    p.parts[kPrefectureKana] = v[1];
    p.parts[kCityKana] = v[2];
    p.parts[kTownKana] = town_kana;
    p.first_town_kana = town_kana;
  }
  p.last_record = record;
  p.open_parentheses += OpenParentheses(town);
}

void ListAreas::Finish() {
  Close();
}

void ListAreas::Break() {
  Close();
  ++region_;
  ++line_number_;  // no line after joins one before
}

void ListAreas::Reserve(std::uint64_t bytes) {
  // A line of the list is about 100 bytes, of a record file 150: never
  // fewer areas than bytes / 150, hardly more than bytes / 100.
  constexpr std::uint64_t kBytesPerArea = 100;
  constexpr std::uint64_t kMostAreas = std::uint64_t{1} << 26;
  areas_.reserve(static_cast<std::size_t>(std::min(bytes / kBytesPerArea, kMostAreas)));
}

char* ListAreas::Room(std::size_t bytes) {
  constexpr std::size_t kBlockSize = 1 << 20;
  if (blocks_.empty() || block_size_ - block_used_ < bytes) {
    block_size_ = std::max(kBlockSize, bytes);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_size_));
    block_used_ = 0;
  }
  char* room = blocks_.back().get() + block_used_;
  block_used_ += bytes;
  return room;
}

void ListAreas::Close() {
  if (!pending_.open) return;
  pending_.open = false;
  const auto& parts = pending_.parts;
  std::size_t bytes = 0;
  for (const std::string& part : parts) bytes += part.size() + 1;
  // Beyond any list: an area of 4 GB, a town joined over lines without end.
  if (bytes >= std::numeric_limits<std::uint32_t>::max()) return;
  Area kept;
  char* text = Room(bytes);
  kept.text = text;
  kept.record = pending_.first_record;
  std::size_t at = 0;
  for (std::size_t p = 0; p < kParts; ++p) {
    std::memcpy(text + at, parts[p].data(), parts[p].size());
    at += parts[p].size();
    kept.end[p] = static_cast<std::uint32_t>(at);
    text[at++] = kPartEnd;
  }
  kept.town_length = static_cast<std::uint32_t>(TownName(parts[kTownWhole], parts[kCity]).size());
  areas_.push_back(kept);
  areas_.back().identity_hash = HashOf(Identity(areas_.size() - 1));
  areas_.back().whole_hash = HashOf(Whole(areas_.size() - 1));
  areas_.back().region = region_;
}

std::string_view ListAreas::Part(std::size_t i, int part) const {
  const Area& area = areas_[i];
  const auto p = static_cast<std::size_t>(part);
  const std::size_t from = p == 0 ? 0 : area.end[p - 1] + 1;
  return std::string_view(area.text + from, area.end[p] - from);
}

std::string_view ListAreas::Town(std::size_t i) const {
  return TownWhole(i).substr(0, areas_[i].town_length);
}

std::string_view ListAreas::Note(std::size_t i) const {
  return TownWhole(i).substr(areas_[i].town_length);
}

std::string ListAreas::Reading(std::size_t i) const {
  std::string reading(Part(i, kPrefectureKana));
  reading += ' ';
  reading += Part(i, kCityKana);
  reading += ' ';
  reading += Part(i, kTownKana);
  return reading;
}

ChangeReport CompareLists(const ListAreas& old_list, const ListAreas& new_list) {
  ChangeReport report;
  std::vector<bool> old_matched(old_list.size());
  std::vector<bool> new_matched(new_list.size());
  MatchInOrder(old_list, old_matched, new_list, new_matched);
  const std::vector<Keyed> old_order = SortedForComparison(old_list, old_matched);
  const std::vector<Keyed> new_order = SortedForComparison(new_list, new_matched);
  std::vector<AreaChange> changes;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < old_order.size() || j < new_order.size()) {
    int c;
    if (i == old_order.size()) {
      c = 1;
    } else if (j == new_order.size()) {
      c = -1;
    } else {
      c = CompareIdentities(old_list, old_order[i], new_list, new_order[j]);
    }
    const std::size_t old_end = c <= 0 ? IdentityEnd(old_list, old_order, i) : i;
    const std::size_t new_end = c >= 0 ? IdentityEnd(new_list, new_order, j) : j;
    CompareIdentity(old_list, std::span(old_order).subspan(i, old_end - i), new_list,
                    std::span(new_order).subspan(j, new_end - j), changes);
    i = old_end;
    j = new_end;
  }

  // The prefectures in the lists' order: region by region, the new list's
  // areas before the old's.
  std::vector<std::string_view> prefectures;
  auto take = [&prefectures](std::string_view name) {
    if (std::find(prefectures.begin(), prefectures.end(), name) == prefectures.end()) {
      prefectures.push_back(name);
    }
  };
  for (std::size_t o = 0, n = 0; o < old_list.size() || n < new_list.size();) {
    const std::size_t region =
        std::min(n < new_list.size() ? new_list.Region(n) : old_list.Region(o),
                 o < old_list.size() ? old_list.Region(o) : new_list.Region(n));
    std::string_view last;
    for (; n < new_list.size() && new_list.Region(n) == region; ++n) {
      if (new_list.Prefecture(n) != last) take(last = new_list.Prefecture(n));
    }
    for (; o < old_list.size() && old_list.Region(o) == region; ++o) {
      if (old_list.Prefecture(o) != last) take(last = old_list.Prefecture(o));
    }
  }
  auto prefecture_of = [&](const AreaChange& change) {
    const std::string_view name = change.kind == ChangeKind::kRemoved
                                      ? old_list.Prefecture(change.old_area)
                                      : new_list.Prefecture(change.new_area);
    return static_cast<std::size_t>(std::find(prefectures.begin(), prefectures.end(), name) -
                                    prefectures.begin());
  };
  struct Placed {
    std::size_t prefecture;
    AreaChange change;
  };
  std::vector<Placed> placed;
  placed.reserve(changes.size());
  for (const AreaChange& change : changes) placed.push_back({prefecture_of(change), change});
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    if (a.prefecture != b.prefecture) return a.prefecture < b.prefecture;
    if (a.change.kind != b.change.kind) return a.change.kind < b.change.kind;
    const std::size_t at_a =
        a.change.kind == ChangeKind::kRemoved ? a.change.old_area : a.change.new_area;
    const std::size_t at_b =
        b.change.kind == ChangeKind::kRemoved ? b.change.old_area : b.change.new_area;
    return at_a < at_b;
  });

  std::vector<ChangeCounts> counts(prefectures.size());
  for (const Placed& p : placed) {
    for (ChangeCounts* c : {&counts[p.prefecture], &report.totals}) {
      switch (p.change.kind) {
        case ChangeKind::kAdded:
          ++c->added;
          break;
        case ChangeKind::kRemoved:
          ++c->removed;
          break;
        case ChangeKind::kChanged:
          ++c->changed;
          break;
      }
    }
    report.changes.push_back(p.change);
  }
  for (std::size_t k = 0; k < prefectures.size(); ++k) {
    if (counts[k].any()) report.prefectures.push_back({std::string(prefectures[k]), counts[k]});
  }
  return report;
}

namespace {

// Feeds the lines of text[begin, end) to the areas, CR bytes dropped as a
// text-mode read drops them, and ends the stretch.
void ReadRegion(ListText& text, std::size_t begin, std::size_t end, ListAreas& areas) {
  std::string scratch;
  std::string without_cr;
  // A file's text may turn out to end before `end` (its end mark is found
  // only when the block that holds it is read): the region ends there too.
  while (begin < end && begin < text.size()) {
    std::string_view line = text.Line(begin, scratch);
    if (line.find('\r') != std::string_view::npos) {
      without_cr.clear();
      for (char c : line) {
        if (c != '\r') without_cr += c;
      }
      line = without_cr;
    }
    areas.AddLine(line);
    begin = text.NextLine(begin);
  }
  areas.Break();
}

}  // namespace

ListComparison CompareListTexts(ListText& old_text, ListText& new_text) {
  ListComparison comparison;
  for (const DifferingRegion& region : DifferingRegions(old_text, new_text)) {
    ReadRegion(old_text, region.old_begin, region.old_end, comparison.old_areas);
    ReadRegion(new_text, region.new_begin, region.new_end, comparison.new_areas);
  }
  comparison.old_areas.Finish();
  comparison.new_areas.Finish();
  comparison.report = CompareLists(comparison.old_areas, comparison.new_areas);
  return comparison;
}

std::string ChangeCountsText(const ChangeCounts& counts) {
  return CountsText(counts);
}

std::string ChangeLineText(const AreaChange& change, const ListAreas& old_list,
                           const ListAreas& new_list) {
  const bool removed = change.kind == ChangeKind::kRemoved;
  const ListAreas& list = removed ? old_list : new_list;
  const std::size_t at = removed ? change.old_area : change.new_area;
  std::string line(change.kind == ChangeKind::kAdded     ? kAddedWord
                   : change.kind == ChangeKind::kRemoved ? kRemovedWord
                                                         : kChangedWord);
  std::string address = std::string(list.Prefecture(at)) + std::string(list.City(at));
  if (change.kind != ChangeKind::kChanged) {
    address += list.TownWhole(at);
    return line + " 〒" + HyphenatedPostalCode(list.PostalCode(at)) + " " + sjis::ToUtf8(address);
  }
  address += list.Town(at);
  std::string what;
  const std::size_t o = change.old_area;
  const std::size_t n = change.new_area;
  if (old_list.Note(o) != new_list.Note(n)) {
    auto note = [](std::string_view text) {
      return text.empty() ? std::string(kNoNote) : sjis::ToUtf8(text);
    };
    what += std::string(kNoteLabel) + note(old_list.Note(o)) + std::string(kArrow) +
            note(new_list.Note(n));
  }
  const std::string old_reading = old_list.Reading(o);
  const std::string new_reading = new_list.Reading(n);
  if (old_reading != new_reading) {
    if (!what.empty()) what += ", ";
    what += std::string(kReadingLabel) + sjis::ToUtf8(old_reading) + std::string(kArrow) +
            sjis::ToUtf8(new_reading);
  }
  return line + " 〒" + HyphenatedPostalCode(list.PostalCode(at)) + " " + sjis::ToUtf8(address) +
         ": " + what;
}

std::string ChangeReportText(const ChangeReport& report, const ListAreas& old_list,
                             const ListAreas& new_list, const ReportSide& old_side,
                             const ReportSide& new_side) {
  auto side = [](std::string_view label, const ReportSide& s) {
    std::string line(label);
    line += s.name;
    if (!s.date.empty()) line += " (" + std::string(kListDateLabel) + s.date + ")";
    return line + "\n";
  };
  std::string text = CountsText(report.totals) + "\n";
  text += side(kOldSideLabel, old_side);
  text += side(kNewSideLabel, new_side);
  if (!report.prefectures.empty()) {
    text += "\n";
    for (const PrefectureChanges& p : report.prefectures) {
      text += sjis::ToUtf8(p.prefecture) + ": " + CountsText(p.counts) + "\n";
    }
  }
  if (!report.changes.empty()) {
    text += "\n";
    for (const AreaChange& change : report.changes) {
      text += ChangeLineText(change, old_list, new_list) + "\n";
    }
  }
  return text;
}

}  // namespace novark::address
