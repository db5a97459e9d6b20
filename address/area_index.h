// The areas of a whole record file, in memory, for many lookups: by postal
// code, and by prefecture, municipality and town name (kanji).
//
// Built once per process from one pass over the record file's lines. The
// lines are grouped into areas as AreaGrouper (postal_area.h) groups them
// (consecutive lines of one code while a parenthesis stays open), and each
// area keeps the fields of its lines that an area is made of; Area() makes
// the area from them with AreaGrouper itself, so it equals, field for field,
// the area GroupAreas gives for the lines of its code (split towns joined,
// notes apart, romanized address). Nothing is read from the file afterwards
// and nothing is written.
//
// Lookups by name use the town's name as people write it: the town field up
// to its note's "（". The list's special texts (以下に掲載がない場合, X一円,
// Xの次に番地がくる場合) are named as their area names them: no town, or X.
//
// Memory: a municipality's fields are kept once; of each line only its
// postal code and its town's kanji, reading and romaji, in blocks of 1 MiB
// that never move. The real list takes about 1.2 times its record file's
// size (21 MB for 18 MB). A file whose texts pass 4 GiB is indexed up to
// there, and complete() is then false.
//
// Municipalities. The prefecture and municipality fields of the lines (with
// their readings and romaji) name a municipality. It is looked up by its
// whole name (北佐久郡軽井沢町, 札幌市中央区, 八丈島八丈町) and by the parts
// people write alone: the town or village without its 郡 (軽井沢町), the ward
// without its city (中央区), the city without its ward (札幌市) and the
// village without its island (八丈町). Every lookup by a name has a folded
// form as well (spelling_variants.h), for the second comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "address/postal_area.h"
#include "common/large_pages.h"
#include "format/record_format.h"

namespace novark::viewer {
class RecordCursor;
}

namespace novark::address {

class AreaIndex {
 public:
  // Areas are numbered from 0 in file order.
  using AreaId = std::uint32_t;
  using MunicipalityId = std::uint32_t;

  struct Municipality {
    std::string prefecture, city;  // Shift-JIS, as PostalArea holds them
    std::string prefecture_kana, city_kana;
    std::string prefecture_romaji, city_romaji;
    std::string raw;  // the values of fields 4, 5, 7, 8, 16, 17, one a line
  };

  AreaIndex();
  ~AreaIndex();
  AreaIndex(AreaIndex&&) noexcept;
  AreaIndex& operator=(AreaIndex&&) noexcept;

  // Building: every record line in file order (without its line end) and
  // its record number, then Finish once; lookups are answered only after
  // Finish. Lines with fewer than nine fields are passed over, as
  // AreaGrouper passes them.
  void AddLine(std::string_view line, long record);
  void Finish();
  bool complete() const { return complete_; }

  std::size_t size() const { return areas_.size(); }
  std::size_t municipality_count() const { return municipalities_.size(); }

  // The whole area; without `romanize`, without its romanized address
  // (AreaGrouper).
  PostalArea Area(AreaId id, bool romanize = true) const;
  // Parts of an area without making the whole (Shift-JIS).
  std::string_view PostalCode(AreaId id) const;
  std::string_view Town(AreaId id) const;      // the name as looked up
  std::string_view TownKana(AreaId id) const;  // its reading, up to "("
  long Record(AreaId id) const;
  MunicipalityId MunicipalityOf(AreaId id) const;
  const Municipality& municipality(MunicipalityId id) const { return municipalities_[id]; }
  // Whether the municipality has areas with a town of their own.
  bool HasTowns(MunicipalityId id) const { return has_towns_[id]; }
  // The town fields of the area's lines joined (PostalArea::town_whole).
  std::string TownWhole(AreaId id) const;
  // What the area's note says in parentheses: TownWhole from its first
  // "（" (empty when it has none). The special texts and the remarks that
  // PostalArea::note holds besides are not in it.
  std::string NoteInParentheses(AreaId id) const;

  // The areas of a postal code (7 digits as the list writes them), in file
  // order; empty when none.
  std::vector<AreaId> AreasOfCode(std::string_view code) const;
  // The areas of a municipality whose town is named `town` (empty: the
  // areas without a town of their own), in file order.
  std::vector<AreaId> AreasOfTown(MunicipalityId m, std::string_view town) const;
  // The same with the names folded (`folded_town` a FoldSpelling result).
  std::vector<AreaId> AreasOfFoldedTown(MunicipalityId m, std::string_view folded_town) const;
  // The longest name of a town of `m` that `text` begins with, in bytes; 0
  // when none. With `folded`, `text` is a FoldSpelling result and the names
  // are compared folded. A name that ends in a digit is taken only where the
  // text's number ends too.
  std::size_t LongestTownPrefix(MunicipalityId m, std::string_view text, bool folded) const;
  // The municipalities of towns named as the longest town name that `text`
  // begins with anywhere in the list, and that name's length; for an
  // address written without its municipality.
  std::vector<MunicipalityId> MunicipalitiesOfTownPrefix(std::string_view text,
                                                         std::size_t* length) const;
  // The reading (half-width katakana) of a place named `name`: of the towns
  // so named, where the list reads at least three in four of them so; else
  // of a prefecture or a municipality of one unit without its unit (大阪 of
  // 大阪府, 世田谷 of 世田谷区) where its reading ends in the unit's; empty
  // when none.
  std::string_view ReadingOfPlace(std::string_view name) const;

  // The municipalities that `name` names (see above), in file order, as
  // typed or (`folded_name` a FoldSpelling result) folded.
  std::span<const MunicipalityId> MunicipalitiesNamed(std::string_view name) const;
  std::span<const MunicipalityId> MunicipalitiesFoldedNamed(std::string_view folded_name) const;
  // The byte length of the longest prefecture name that `text` begins with,
  // 0 for none.
  std::size_t LongestPrefecture(std::string_view text) const;
  // Every byte length of a municipality name that `text` begins with,
  // longest first, as typed or (text folded) folded.
  std::vector<std::size_t> MunicipalityNameLengths(std::string_view text, bool folded) const;

 private:
  // A text kept in the blocks: its offset from the first block's start.
  struct Span {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  struct StoredArea {
    std::int64_t record = 0;
    std::uint32_t line_count = 0;
    MunicipalityId municipality = 0;
    // Of each line: fields 3, 6, 9 and 18 as written, each ended by LF,
    // which no record line holds.
    Span lines;
    Span code, town, town_kana, folded_town;
  };
  // A sorted key (the municipality and a name's hash) and its area, in
  // 12 bytes.
  struct Keyed {
    std::uint32_t high, low;
    AreaId id;
    std::uint64_t key() const { return (static_cast<std::uint64_t>(high) << 32) | low; }
  };

  std::string_view Text(Span span) const;
  Span Store(std::string_view text);
  // A part of text already kept, where it lies within `within`, else kept.
  Span StoreWithin(std::string_view text, Span within);
  void CloseArea();
  // The values of a line's fields, by field number (format/record_format.h).
  using LineFields = std::array<std::string, format::kTownRomaji + 1>;
  MunicipalityId MunicipalityFor(const LineFields& fields);
  void AddMunicipalityNames(MunicipalityId id);
  void AddPlaceReadings(const Municipality& m);
  std::vector<AreaId> Matching(const std::vector<Keyed>& sorted, std::uint64_t key,
                               std::string_view name, Span StoredArea::*field) const;

  // The area being gathered: its lines so far.
  struct Open {
    std::string lines;
    std::string code;  // the value of field 3
    std::string first_town, first_kana;
    std::int64_t first_record = 0, last_record = 0;
    std::uint32_t line_count = 0;
    MunicipalityId municipality = 0;
    int open_parentheses = 0;
  } open_;

  std::vector<LargeBlock> blocks_;
  std::vector<char*> block_starts_;  // one per MiB of offsets
  std::uint64_t used_ = 0;           // offsets handed out
  std::deque<StoredArea> areas_;
  std::vector<Municipality> municipalities_;
  std::unordered_map<std::string, MunicipalityId> municipality_ids_;
  std::unordered_map<std::string, std::vector<MunicipalityId>> names_, folded_names_;
  std::vector<std::string> prefectures_;
  std::vector<AreaId> by_code_;
  std::vector<Keyed> by_town_, by_folded_town_, by_name_;
  std::vector<bool> has_towns_;
  std::unordered_map<std::string, std::string> place_readings_;
  std::size_t longest_name_ = 0;
  bool complete_ = true;
};

// Reads every record line of the cursor's file, from the first, into a new
// index and returns it finished. A read that fails ends it: cursor.status()
// then says why, and the index, which lacks the rest of the file, must not
// answer.
AreaIndex BuildAreaIndex(viewer::RecordCursor& cursor);

}  // namespace novark::address
