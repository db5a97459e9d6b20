// What changed between two postal-code lists, area by area: the areas added,
// removed and changed, counted in all and per prefecture, and the report
// users read (novarkgen writes it beside the record file after a run that
// replaced one; `novark-cli diff` prints it for any two lists).
//
// Both sides are read as postal_area.h reads lines: split towns joined, the
// special texts as notes. KEN_ALL.CSV lines and record lines give the same
// areas (fields 1 to 15 are the same), so a list compares with a record file.
//
// An area's identity is its postal code, prefecture, city and town name (the
// name without its note); what it holds besides is its note and its readings
// (prefecture, city and the whole town's, note included):
//   added    an identity in NEW only
//   removed  an identity in OLD only
//   changed  the same identity in both, with another note or reading
// A town may stand several times under one code with different notes (the
// 2026 list has 92 such identities: 幾寅 of 079-2403 five times). The areas of
// one identity are first matched where note and readings are the same; those
// left over are paired in list order as changed, and what is left then is
// added or removed. A code moved to other areas is removed plus added.
//
// The report (UTF-8, LF line ends):
//
//   追加 1, 削除 1, 変更 2                           the totals, always the first line
//   前回: NOVARK2.CSV (データ: 2026年5月26日)         the two sides, each with its
//   今回: KEN_ALL.CSV (データ: 2026年6月5日)          list's date when known
//
//   北海道: 追加 1, 削除 0, 変更 1                   each prefecture with a change, in
//   東京都: 追加 0, 削除 1, 変更 1                   the lists' order
//
//   追加 〒060-0001 北海道札幌市中央区北一条西        one line per area: by prefecture,
//   変更 〒066-0005 北海道千歳市協和: 注記 （８８－２、…） → （８８－２、…、９９番地）
//   削除 〒100-0001 東京都千代田区千代田              then added, removed, changed, each
//   変更 〒154-0001 東京都世田谷区池尻: 読み ﾄｳｷｮｳﾄ ｾﾀｶﾞﾔｸ ｲｹｼﾞﾘ → ﾄｳｷｮｳﾄ ｾﾀｶﾞﾔｸ ｲｹｼﾘ
//                                                   in its list's order
//
// An added or removed area shows its town whole, note included, as the list
// writes it; a changed one its name, then what differs, old → new: 注記 (the
// note; なし for none) and 読み (the readings), joined by ", " when both do.
// With no change the report is the totals and the two sides.
//
// Two whole lists are compared by CompareListTexts: their texts are walked
// side by side and areas are read only where the texts differ
// (list_alignment.h), so a month's comparison reads a few hundred areas, not
// 124,000; memory is those areas (about 100 bytes each) and the texts' few
// blocks. What it reports is what comparing every area of both would.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "address/list_text.h"
#include "address/postal_area.h"

namespace novark::address {

// The report's words (UTF-8).
inline constexpr std::string_view kAddedWord = "追加";
inline constexpr std::string_view kRemovedWord = "削除";
inline constexpr std::string_view kChangedWord = "変更";
inline constexpr std::string_view kOldSideLabel = "前回: ";
inline constexpr std::string_view kNewSideLabel = "今回: ";
inline constexpr std::string_view kListDateLabel = "データ: ";
inline constexpr std::string_view kNoteLabel = "注記 ";
inline constexpr std::string_view kReadingLabel = "読み ";
inline constexpr std::string_view kNoNote = "なし";

// The areas of one list, kept for comparison: the lines are fed in file
// order, the areas read from them are kept in theirs. Texts are Shift-JIS.
// The lines are grouped by the rules of AreaGrouper (OpenParentheses,
// TownName, a repeated reading adding nothing) without building a PostalArea
// for each: a whole list is read in a fraction of the time.
class ListAreas {
 public:
  // The next line of the list or record file, without its line end; lines
  // are numbered from 1 as they come.
  void AddLine(std::string_view line);
  // Ends the list: keeps the last area. Call once, after the last line.
  void Finish();
  // Makes room for about `bytes` of list or record lines to come (when the
  // reader knows the file's size): the areas' index is allocated once.
  void Reserve(std::uint64_t bytes);
  // Ends the area being read and starts the next stretch of lines (a
  // differing region, list_alignment.h): no area joins lines across it.
  void Break();
  // The stretch an area was read in: 0 for the first, one more after each
  // Break.
  std::size_t Region(std::size_t i) const { return areas_[i].region; }

  std::size_t size() const { return areas_.size(); }
  std::string_view PostalCode(std::size_t i) const { return Part(i, kCode); }
  std::string_view Prefecture(std::size_t i) const { return Part(i, kPrefecture); }
  std::string_view City(std::size_t i) const { return Part(i, kCity); }
  // The town's name; empty for the special texts.
  std::string_view Town(std::size_t i) const;
  // The town as the list writes it, note included.
  std::string_view TownWhole(std::size_t i) const { return Part(i, kTownWhole); }
  std::string_view Note(std::size_t i) const;
  // The readings of prefecture, city and whole town, apart by blanks.
  std::string Reading(std::size_t i) const;
  // Record (line) number of the area's first line.
  long Record(std::size_t i) const { return areas_[i].record; }
  // Identity and content as the comparison sees them (header comment). The
  // parts stand one after the other, each ended by kPartEnd: the identity is
  // everything up to the end of the town's name, the content the rest (the
  // note and the readings), so neither can be read two ways.
  std::string_view Identity(std::size_t i) const {
    const Area& area = areas_[i];
    return std::string_view(area.text, area.end[kCity] + 1 + area.town_length);
  }
  std::string_view Content(std::size_t i) const {
    const Area& area = areas_[i];
    const std::size_t from = area.end[kCity] + 1 + area.town_length;
    return std::string_view(area.text + from, area.end[kParts - 1] - from);
  }

  // Hashes of the identity and of the whole area (identity and content),
  // which order and match the areas for the comparison.
  std::uint64_t IdentityHash(std::size_t i) const { return areas_[i].identity_hash; }
  std::uint64_t WholeHash(std::size_t i) const { return areas_[i].whole_hash; }
  // Identity and content together.
  std::string_view Whole(std::size_t i) const {
    return std::string_view(areas_[i].text, areas_[i].end[kParts - 1]);
  }

 private:
  enum PartIndex { kCode, kPrefecture, kCity, kTownWhole, kPrefectureKana, kCityKana, kTownKana };
  static constexpr std::size_t kParts = 7;
  // Ends every part in the text: a line feed, which no field holds.
  static constexpr char kPartEnd = '\n';
  struct Area {
    const char* text = nullptr;               // the parts, in a block of blocks_
    std::array<std::uint32_t, kParts> end{};  // each part's end in text (kPartEnd follows)
    std::uint32_t town_length = 0;            // bytes of the name in the whole town
    long record = 0;
    std::uint64_t identity_hash = 0;
    std::uint64_t whole_hash = 0;
    std::size_t region = 0;
  };
  std::string_view Part(std::size_t i, int part) const;
  // Keeps the pending area, if any.
  void Close();
  char* Room(std::size_t bytes);

  // The area being read: the parts of its first line and the town joined
  // over its lines so far, as AreaGrouper joins them (postal_area.h).
  struct Pending {
    bool open = false;
    long first_record = 0;
    long last_record = 0;
    int open_parentheses = 0;
    std::array<std::string, kParts> parts;  // PartIndex order
    std::string first_town_kana;
  };
  Pending pending_;
  long line_number_ = 0;
  std::size_t region_ = 0;
  // The areas' texts, in blocks that never move once written.
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_used_ = 0;
  std::size_t block_size_ = 0;
  std::vector<Area> areas_;
};

enum class ChangeKind { kAdded, kRemoved, kChanged };

struct AreaChange {
  ChangeKind kind = ChangeKind::kAdded;
  std::size_t old_area = 0;  // index in the old list (removed, changed)
  std::size_t new_area = 0;  // index in the new list (added, changed)
};

struct ChangeCounts {
  long added = 0;
  long removed = 0;
  long changed = 0;
  bool any() const { return added != 0 || removed != 0 || changed != 0; }
};

struct PrefectureChanges {
  std::string prefecture;  // Shift-JIS
  ChangeCounts counts;
};

struct ChangeReport {
  ChangeCounts totals;
  std::vector<PrefectureChanges> prefectures;  // those with a change, in the lists' order
  std::vector<AreaChange> changes;             // in the report's order
};

// Compares the areas of two lists, each read whole or as the same differing
// regions (Break between them). The report refers to the areas by index.
// The prefectures' order is the order of their first areas, region by
// region, the new list's before the old's.
ChangeReport CompareLists(const ListAreas& old_list, const ListAreas& new_list);

// Two whole lists compared: their texts (list_text.h) are compared where
// they differ (list_alignment.h), and only the areas there are read. A text
// whose read failed (ListText::failed) gives no comparison to rely on: the
// caller asks.
struct ListComparison {
  ListAreas old_areas;
  ListAreas new_areas;
  ChangeReport report;
};
ListComparison CompareListTexts(ListText& old_text, ListText& new_text);

// "追加 N, 削除 N, 変更 N" (UTF-8).
std::string ChangeCountsText(const ChangeCounts& counts);

// One side of the comparison as the report names it (UTF-8): the file as the
// user named it, and the list's date ("2026年6月5日"), empty when not known.
struct ReportSide {
  std::string name;
  std::string date;
};

// The whole report, as the header comment shows it (UTF-8).
std::string ChangeReportText(const ChangeReport& report, const ListAreas& old_list,
                             const ListAreas& new_list, const ReportSide& old_side,
                             const ReportSide& new_side);

// One area line of the report, without its line end (UTF-8).
std::string ChangeLineText(const AreaChange& change, const ListAreas& old_list,
                           const ListAreas& new_list);

}  // namespace novark::address
