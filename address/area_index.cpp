// The areas of a record file kept in memory, and their lookups.
#include "address/area_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "address/postal_area.h"
#include "address/postal_lookup.h"
#include "address/romanized_address.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"
#include "common/spelling_variants.h"
#include "format/record_format.h"
#include "format/record_line.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {
namespace {

// An offset is split at bit 20: the upper bits pick a block of 1 MiB, the lower 20 the byte in it.
// Offset 0x312345 is byte 0x12345 of block 3.
constexpr std::uint64_t kBlockBits = 20;
constexpr std::uint64_t kBlockSize = std::uint64_t{1} << kBlockBits;
constexpr std::uint64_t kBlocksAtATime = 4;
// The highest offset a 32-bit span can hold, which limits the stored text to 4096 blocks. Store
// gives up rather than let an offset wrap round.
constexpr std::uint64_t kMaxOffset = 0xFFFFFFFFu;

// The fields of a record line an area is made of (format/record_format.h):
// the prefecture's and municipality's, and of each line its code and town.
constexpr int kMunicipalityFields[] = {format::kPrefectureKana,   format::kCityKana,
                                       format::kPrefectureKanji,  format::kCityKanji,
                                       format::kPrefectureRomaji, format::kCityRomaji};
// The order is a storage format: AddLine writes the values in it, and Area and TownWhole read them
// back by position, the town being the third. A change here has to be made in both readers too.
constexpr int kLineFields[] = {format::kPostalCode, format::kTownKana, format::kTownKanji,
                               format::kTownRomaji};

// The few fixed texts, in Shift-JIS, made once.
struct Words {
  std::string gun = sjis::FromUtf8("郡");
  std::string shi = sjis::FromUtf8("市");
  std::string ku = sjis::FromUtf8("区");
  std::string machi = sjis::FromUtf8("町");
  std::string mura = sjis::FromUtf8("村");
  std::string shima = sjis::FromUtf8("島");
  std::string open = sjis::FromUtf8("（");
  std::string close = sjis::FromUtf8("）");
  std::string not_listed = sjis::FromUtf8("以下に掲載がない場合");
  std::string whole = sjis::FromUtf8("一円");
  std::string case_word = sjis::FromUtf8("場合");
};

// The words are converted on the first call, not at program start, so they depend on no other
// file's static objects. The language runs the initialisation once even when threads call
// together.
const Words& W() {
  static const Words words;
  return words;
}

// The units of prefectures and municipalities with their readings.
struct PlaceUnits {
  // Readings are in half-width kana. 町 and 村 have two each, and AddPlaceReadings tries them in
  // turn.
  std::string to = sjis::FromUtf8("都"), to_kana = sjis::FromUtf8("ﾄ");
  std::string fu = sjis::FromUtf8("府"), fu_kana = sjis::FromUtf8("ﾌ");
  std::string ken = sjis::FromUtf8("県"), ken_kana = sjis::FromUtf8("ｹﾝ");
  std::string shi = sjis::FromUtf8("市"), shi_kana = sjis::FromUtf8("ｼ");
  std::string ku = sjis::FromUtf8("区"), ku_kana = sjis::FromUtf8("ｸ");
  std::string machi = sjis::FromUtf8("町"), cho_kana = sjis::FromUtf8("ﾁｮｳ"),
              machi_kana = sjis::FromUtf8("ﾏﾁ");
  std::string mura = sjis::FromUtf8("村"), son_kana = sjis::FromUtf8("ｿﾝ"),
              mura_kana = sjis::FromUtf8("ﾑﾗ");
};

const PlaceUnits& Units() {
  static const PlaceUnits units;
  return units;
}

// The values of a line's fields that an area is made of, by field number,
// read as ParseAddressFields reads them (format/record_line.h); a field the
// line lacks is empty. False when the line has no town field (field 9):
// AreaGrouper passes such a line over. A value holds no comma, quote, CR or
// LF, so values joined by commas read back as the same fields.
using LineFields = std::array<std::string, format::kTownRomaji + 1>;

bool ReadLineFields(std::string_view line, LineFields& fields) {
  static constexpr int kRead[] = {format::kPostalCode,      format::kPrefectureKana,
                                  format::kCityKana,        format::kTownKana,
                                  format::kPrefectureKanji, format::kCityKanji,
                                  format::kTownKanji,       format::kPrefectureRomaji,
                                  format::kCityRomaji,      format::kTownRomaji};
  // The fields are read in ascending order in one pass over the line. After the first field that
  // is not there, `more` stays false and no later one is sought.
  format::FieldReader reader(line);
  bool more = true;
  for (int number : kRead) {
    more = more && reader.Seek(number);
    if (more) {
      reader.ValueInto(fields[number]);
    } else {
      // The caller reuses the same strings for line after line, so a value left here would pass to
      // the wrong line.
      fields[number].clear();
    }
    // Because the numbers ascend, this catches a missing town or any field before it. A line that
    // ends after its town still counts, with empty romaji.
    if (!more && number <= format::kTownKanji) return false;
  }
  return true;
}

// The byte offset of the first whole character `what` in `text`, or npos.
std::size_t FindCharacter(std::string_view text, std::string_view what) {
  // The search goes from character to character because the second byte of a Shift-JIS character
  // can have the value of a first byte. A plain byte search could then match across two
  // neighbouring characters.
  for (std::size_t i = 0; i < text.size();) {
    if (!what.empty() && text[i] == what[0] && text.substr(i).starts_with(what)) return i;
    // A lead byte at the very end has no partner and counts as one byte, so the step stays within
    // the text.
    i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  return std::string_view::npos;
}

// The byte offset after the first character `unit` of `city` that has at
// least one character before it and `min_after` after it; 0 for none.
std::size_t CutAfter(std::string_view city, std::string_view unit, std::size_t min_after) {
  const std::vector<std::string_view> chars = SjisCharacters(city);
  std::size_t at = chars.empty() ? 0 : chars[0].size();
  // The start at 1 passes over a unit that is the first character: 郡山市 has no cut after 郡 and
  // gives 0. In 余市郡余市町 the 郡 is character 2, `at` is then 6 bytes, and what follows is 余市町.
  for (std::size_t i = 1; i + min_after < chars.size(); ++i) {
    at += chars[i].size();
    if (chars[i] == unit) return at;
  }
  return 0;
}

bool EndsWithUnit(std::string_view city, std::string_view unit) {
  const std::vector<std::string_view> chars = SjisCharacters(city);
  return !chars.empty() && chars.back() == unit;
}

// The names a municipality is looked up by (see area_index.h).
std::vector<std::string> NamesOf(std::string_view city) {
  // The full name comes first, so the list is never empty, and a size of 1 means that no shorter
  // name was cut from it. AddPlaceReadings relies on this.
  std::vector<std::string> names{std::string(city)};
  const Words& w = W();
  if (std::size_t cut = CutAfter(city, w.gun, 1)) names.emplace_back(city.substr(cut));
  // A ward of a city gives three names: 札幌市中央区, 中央区 and 札幌市. A ward with no 市 before it, such as
  // 千代田区, keeps just its full name.
  if (EndsWithUnit(city, w.ku)) {
    if (std::size_t cut = CutAfter(city, w.shi, 1)) {
      names.emplace_back(city.substr(cut));
      names.emplace_back(city.substr(0, cut));
    }
  }
  if (EndsWithUnit(city, w.machi) || EndsWithUnit(city, w.mura)) {
    if (std::size_t cut = CutAfter(city, w.shima, 1)) names.emplace_back(city.substr(cut));
  }
  return names;
}

// The byte offsets after each character of `text`, up to `limit` bytes.
std::vector<std::size_t> Boundaries(std::string_view text, std::size_t limit) {
  // The offsets ascend, leave out 0 and end with the text's size if the limit allows it. A
  // two-byte character followed by a digit gives 2 and 3.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < text.size();) {
    i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    if (i > limit) break;
    out.push_back(i);
  }
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// FNV-1a, for the sorted keys of names.
std::uint32_t Hash(std::string_view text) {
  // Different names can share a hash, so each lookup by hash also compares the text itself before
  // it takes an area.
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::uint64_t Key(std::uint32_t m, std::string_view name) {
  // With the municipality in the upper half, the same town name in two municipalities gets two
  // different keys, and a lookup meets only areas of the municipality asked for, apart from hash
  // collisions.
  return (static_cast<std::uint64_t>(m) << 32) | Hash(name);
}

}  // namespace

AreaIndex::AreaIndex() = default;
AreaIndex::~AreaIndex() = default;
AreaIndex::AreaIndex(AreaIndex&&) noexcept = default;
AreaIndex& AreaIndex::operator=(AreaIndex&&) noexcept = default;

std::string_view AreaIndex::Text(Span span) const {
  // An empty span refers to no block. Before the first text is stored there are no blocks at all,
  // and the line below would index an empty list.
  if (span.size == 0) return {};
  return {block_starts_[span.offset >> kBlockBits] + (span.offset & (kBlockSize - 1)), span.size};
}

AreaIndex::Span AreaIndex::Store(std::string_view text) {
  // An empty span comes back both for empty text and once the space has run out, so a caller that
  // must tell them apart checks complete_.
  if (text.empty() || !complete_) return {};
  // used_ counts through all blocks, so this compares with the room left in the last allocation. A
  // text may run over a block boundary inside it: 20 bytes at offset 1,048,570 end in the next
  // block, which follows directly in memory. It never runs from one allocation into another.
  if (text.size() > block_starts_.size() * kBlockSize - used_) {
    // A new block, or for a text longer than a block a run of them in one
    // piece; what was left of the last block stays unused.
    std::uint64_t blocks = (text.size() + kBlockSize - 1) / kBlockSize;
    // The block count above is rounded up: 1 byte needs 1 block, 1,048,577 bytes need 2. The new
    // piece takes the offsets right after the blocks there are.
    const std::uint64_t start = block_starts_.size() * kBlockSize;
    if (start + blocks * kBlockSize - 1 > kMaxOffset) {
      // This is final: each later Store returns at once, and CloseArea adds no more areas.
      complete_ = false;
      return {};
    }
    // Four at a time where the offsets allow: memory in huge pages.
    if (blocks < kBlocksAtATime && start + kBlocksAtATime * kBlockSize - 1 <= kMaxOffset) {
      blocks = kBlocksAtATime;
    }
    blocks_.push_back(MakeLargeBlock(blocks * kBlockSize));
    for (std::uint64_t i = 0; i < blocks; ++i) {
      // Each block of the piece gets its own start, so Text finds any offset with one shift and
      // one mask. The blocks stay where they are when more are added, which keeps earlier views
      // valid.
      block_starts_.push_back(blocks_.back().get() + i * kBlockSize);
    }
    used_ = start;
  }
  const Span span{static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(text.size())};
  std::memcpy(block_starts_[used_ >> kBlockBits] + (used_ & (kBlockSize - 1)), text.data(),
              text.size());
  used_ += text.size();
  return span;
}

AreaIndex::Span AreaIndex::StoreWithin(std::string_view text, Span within) {
  if (text.empty()) return {};
  // The code and the town usually stand in the area's lines already, so the span points there and
  // no second copy is made. Only text that is not found, such as one AreaGrouper has reworked,
  // takes new space.
  const std::size_t at = Text(within).find(text);
  if (at != std::string_view::npos) {
    return {static_cast<std::uint32_t>(within.offset + at),
            static_cast<std::uint32_t>(text.size())};
  }
  return Store(text);
}

AreaIndex::MunicipalityId AreaIndex::MunicipalityFor(const LineFields& fields) {
  // The lines of a municipality stand together: most lines are of the one
  // before.
  if (!municipalities_.empty()) {
    // All six values must agree. A municipality whose lines come back later in the file is found
    // through the map below and keeps its first number.
    const Municipality& last = municipalities_.back();
    if (last.prefecture_kana == fields[format::kPrefectureKana] &&
        last.city_kana == fields[format::kCityKana] &&
        last.prefecture == fields[format::kPrefectureKanji] &&
        last.city == fields[format::kCityKanji] &&
        last.prefecture_romaji == fields[format::kPrefectureRomaji] &&
        last.city_romaji == fields[format::kCityRomaji]) {
      return static_cast<MunicipalityId>(municipalities_.size() - 1);
    }
  }
  std::string raw;
  // Each value ends with a line feed, which no value contains, so different sets of values cannot
  // give the same key. Area splits the same string again.
  for (int number : kMunicipalityFields) {
    raw += fields[number];
    raw += '\n';
  }
  auto [it, added] =
      municipality_ids_.emplace(raw, static_cast<MunicipalityId>(municipalities_.size()));
  // The number given to emplace is the index the new entry is about to get. emplace copied `raw`,
  // so it can still be moved into the entry, and the names are added only after push_back because
  // they are read from municipalities_.
  if (added) {
    Municipality m;
    m.prefecture_kana = fields[format::kPrefectureKana];
    m.city_kana = fields[format::kCityKana];
    m.prefecture = fields[format::kPrefectureKanji];
    m.city = fields[format::kCityKanji];
    m.prefecture_romaji = fields[format::kPrefectureRomaji];
    m.city_romaji = fields[format::kCityRomaji];
    m.raw = std::move(raw);
    municipalities_.push_back(std::move(m));
    AddMunicipalityNames(it->second);
  }
  return it->second;
}

void AreaIndex::AddPlaceReadings(const Municipality& m) {
  // A name of one unit, and its reading without the unit's reading.
  auto add = [&](std::string_view name, std::string_view kana,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> units) {
    const std::vector<std::string_view> chars = SjisCharacters(name);
    // A single character would leave no name once its unit is taken off.
    if (chars.size() < 2) return;
    for (const auto& [unit, reading] : units) {
      if (chars.back() != unit || !kana.ends_with(reading) || kana.size() <= reading.size()) {
        continue;
      }
      // 東京都 with ﾄｳｷｮｳﾄ gives 東京 with ﾄｳｷｮｳ. emplace keeps the reading that came first when a name
      // turns up again.
      place_readings_.emplace(name.substr(0, name.size() - unit.size()),
                              kana.substr(0, kana.size() - reading.size()));
      return;
    }
  };
  const PlaceUnits& u = Units();
  add(m.prefecture, m.prefecture_kana, {{u.to, u.to_kana}, {u.fu, u.fu_kana}, {u.ken, u.ken_kana}});
  // Names with a shorter form, such as 余市郡余市町, are left out: their reading also covers the part
  // before the cut, and nothing marks where that part ends in the kana.
  if (NamesOf(m.city).size() == 1) {
    add(m.city, m.city_kana,
        {{u.shi, u.shi_kana},
         {u.ku, u.ku_kana},
         {u.machi, u.cho_kana},
         {u.machi, u.machi_kana},
         {u.mura, u.son_kana},
         {u.mura, u.mura_kana}});
  }
}

void AreaIndex::AddMunicipalityNames(MunicipalityId id) {
  const Municipality& m = municipalities_[id];
  if (std::find(prefectures_.begin(), prefectures_.end(), m.prefecture) == prefectures_.end()) {
    prefectures_.push_back(m.prefecture);
  }
  AddPlaceReadings(m);
  for (const std::string& name : NamesOf(m.city)) {
    if (name.empty()) continue;
    std::vector<MunicipalityId>& ids = names_[name];
    // An id is added in a single call, so repeats of it stand at the end of the list. Two names of
    // one municipality can fold to the same spelling, and checking the last entry is enough to
    // keep it there once.
    if (ids.empty() || ids.back() != id) ids.push_back(id);
    std::vector<MunicipalityId>& folded = folded_names_[spelling::FoldSpelling(name)];
    if (folded.empty() || folded.back() != id) folded.push_back(id);
    longest_name_ = std::max(longest_name_, name.size());
  }
}

void AreaIndex::AddLine(std::string_view line, long record) {
  // The strings keep their memory from line to line, which saves allocations over a long file.
  // ReadLineFields sets or clears every field that is used below.
  thread_local LineFields fields;
  if (!ReadLineFields(line, fields)) return;
  const std::string& code = fields[format::kPostalCode];
  const std::string& town = fields[format::kTownKanji];
  // A line goes on the open area as AreaGrouper joins them.
  const bool continues = open_.line_count > 0 && open_.open_parentheses > 0 &&
                         record == open_.last_record + 1 && code == open_.code;
  // A town text whose parenthesis is still open goes on in the next record with the same code.
  // Once the count is back to 0, the next line starts a new area. The rule has to agree with
  // AreaGrouper's, or Area would get several areas from one entry and return just the first.
  if (!continues) {
    CloseArea();
    open_.code = code;
    open_.first_town = town;
    open_.first_kana = fields[format::kTownKana];
    open_.first_record = record;
    // The municipality is taken from the first line alone; the lines that continue it add only
    // their code and town fields.
    open_.municipality = MunicipalityFor(fields);
  }
  open_.last_record = record;
  open_.open_parentheses += OpenParentheses(town);
  ++open_.line_count;
  for (int number : kLineFields) {
    open_.lines += fields[number];
    open_.lines += '\n';
  }
}

void AreaIndex::CloseArea() {
  // AddLine calls this before the first area is open, and then there is nothing to store.
  if (open_.line_count == 0) return;
  StoredArea area;
  area.record = open_.first_record;
  area.line_count = open_.line_count;
  area.municipality = open_.municipality;
  area.lines = Store(open_.lines);
  // Without its lines an area cannot be rebuilt, so it is dropped whole.
  if (!complete_) {
    open_ = Open();
    return;
  }
  area.code = StoreWithin(open_.code, area.lines);
  // The town's name as people write it, and its reading.
  const Words& w = W();
  const std::string& town = open_.first_town;
  const std::size_t paren = FindCharacter(town, w.open);
  std::string name, kana;
  if (paren != std::string::npos) {
    name = town.substr(0, paren);
    // A reading without a half-width parenthesis is kept whole: find then gives npos, and min
    // takes the size instead.
    kana =
        open_.first_kana.substr(0, std::min(open_.first_kana.find('('), open_.first_kana.size()));
  } else if (town == w.not_listed) {
    // no town of its own
  } else if (FindCharacter(town, w.whole) != std::string::npos ||
             FindCharacter(town, w.case_word) != std::string::npos) {
    // The special texts name their town as the area makes it.
    areas_.push_back(area);
    // Area takes a number, so the unfinished entry stands in the list for this one call. Its town
    // is still empty, but Area reads only the record, line count, municipality and lines, which
    // are already set.
    const PostalArea made = Area(static_cast<AreaId>(areas_.size() - 1));
    areas_.pop_back();
    name = made.town;
    kana = made.town_kana;
  } else {
    name = town;
    kana = open_.first_kana;
  }
  area.town = StoreWithin(name, area.lines);
  area.town_kana = StoreWithin(kana, area.lines);
  const std::string folded = spelling::FoldSpelling(name);
  // When folding changes nothing, both spans share the same bytes.
  area.folded_town = folded == name ? area.town : Store(folded);
  // Storing the names may have run out of space after the lines went in, so the flag is checked
  // once more.
  if (complete_) areas_.push_back(area);
  open_ = Open();
}

void AreaIndex::Finish() {
  // The last area has no following line to close it. The sorted lists are built only here, so the
  // lookups by code and by town need this call after the last AddLine.
  CloseArea();
  const auto count = static_cast<AreaId>(areas_.size());
  has_towns_.assign(municipalities_.size(), false);
  by_town_.resize(count);
  by_folded_town_.resize(count);
  by_name_.resize(count);
  // Seven digits sort by their value, with the area's number beside it; any
  // other code after them.
  constexpr std::uint64_t kOtherCode = std::uint64_t{0xFFFFFFFF} << 32;
  std::vector<std::uint64_t> codes(count);
  auto keyed = [](std::uint64_t key, AreaId id) {
    return Keyed{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key), id};
  };
  for (AreaId i = 0; i < count; ++i) {
    const StoredArea& a = areas_[i];
    // Marks municipalities with at least one area that has a town name.
    if (a.town.size > 0) has_towns_[a.municipality] = true;
    by_town_[i] = keyed(Key(a.municipality, Text(a.town)), i);
    by_folded_town_[i] = keyed(Key(a.municipality, Text(a.folded_town)), i);
    by_name_[i] = keyed(Hash(Text(a.town)), i);
    const std::string_view code = Text(a.code);
    std::uint64_t value = 0;
    bool digits = code.size() == 7;
    for (char c : code) {
      digits = digits && IsDigit(c);
      // For a code with other characters this value means nothing, and it is not used: such a code
      // gets kOtherCode. Seven digits reach at most 9,999,999, well below its upper half.
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    codes[i] = (digits ? value << 32 : kOtherCode) | i;
  }
  // Each is in the areas' order, so a stable sort by key puts equal keys in
  // the order of their areas: a radix sort, 16 bits a pass, which takes a
  // fraction of a comparison sort's time over the list's 124,000 areas.
  std::vector<Keyed> scratch(count);
  std::vector<std::uint32_t> starts(65537);
  for (std::vector<Keyed>* keyed : {&by_town_, &by_folded_town_, &by_name_}) {
    // Four passes go from the lowest 16 bits to the highest. Each keeps the order of equal digits,
    // so the work of the earlier passes survives.
    for (int shift = 0; shift < 64; shift += 16) {
      std::fill(starts.begin(), starts.end(), 0);
      // Counting one place higher turns the running sums into start positions. For digits 2, 0, 2
      // the sums make starts[0] = 0 and starts[2] = 1, so the 0 goes to slot 0 and the two 2s to
      // slots 1 and 2 in their old order.
      for (const Keyed& k : *keyed) ++starts[((k.key() >> shift) & 0xFFFF) + 1];
      for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
      for (const Keyed& k : *keyed) scratch[starts[(k.key() >> shift) & 0xFFFF]++] = k;
      keyed->swap(scratch);
    }
  }
  std::sort(codes.begin(), codes.end());
  // Codes of any other form, among themselves by their text.
  auto others = std::lower_bound(codes.begin(), codes.end(), kOtherCode);
  auto id_of = [](std::uint64_t key) { return static_cast<AreaId>(key); };
  // These entries all have the same upper half, so the sort above left them in the order of their
  // areas, and a stable sort keeps that order among equal codes.
  std::stable_sort(others, codes.end(), [&](std::uint64_t a, std::uint64_t b) {
    return Text(areas_[id_of(a)].code) < Text(areas_[id_of(b)].code);
  });
  by_code_.resize(count);
  for (AreaId i = 0; i < count; ++i) by_code_[i] = id_of(codes[i]);
}

PostalArea AreaIndex::Area(AreaId id, bool romanize) const {
  const StoredArea& s = areas_[id];
  const Municipality& m = municipalities_[s.municipality];
  // The lines as a record line holds these fields (their values, which read
  // back as themselves); AreaGrouper makes the area of them.
  std::vector<std::string_view> raw;
  // Each value has its own line feed, so an empty one still takes its place and raw[0] to raw[5]
  // match kMunicipalityFields.
  for (std::size_t start = 0; start < m.raw.size();) {
    const std::size_t end = m.raw.find('\n', start);
    raw.push_back(std::string_view(m.raw).substr(start, end - start));
    start = end + 1;
  }
  AreaGrouper grouper(romanize);
  std::optional<PostalArea> area;
  const std::string_view lines = Text(s.lines);
  std::string line;
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < s.line_count; ++i) {
    std::string_view f[4];
    for (std::string_view& field : f) {
      const std::size_t end = lines.find('\n', at);
      field = lines.substr(at, end - at);
      at = end + 1;
    }
    // The commas put each value back at its field number: two empty fields come before the code,
    // and the town lands in field 9. Fields the area does not use stay empty.
    line.assign(",,");
    line.append(f[0]).append(",").append(raw[0]).append(",").append(raw[1]).append(",");
    line.append(f[1]).append(",").append(raw[2]).append(",").append(raw[3]).append(",");
    line.append(f[2]).append(",,,,,,,").append(raw[4]).append(",").append(raw[5]).append(",");
    line.append(f[3]);
    // AddLine joins only consecutive records, so the first record plus `i` is the line's own
    // number, and AreaGrouper sees no gap that would split the area.
    if (auto closed = grouper.Add(line, static_cast<long>(s.record + i))) {
      if (!area) area = std::move(closed);
    }
  }
  // An area still open after its last line comes out here. If nothing came out at all, the result
  // is an empty PostalArea.
  if (auto last = grouper.Finish()) {
    if (!area) area = std::move(last);
  }
  return area ? std::move(*area) : PostalArea();
}

std::string_view AreaIndex::PostalCode(AreaId id) const {
  return Text(areas_[id].code);
}
std::string_view AreaIndex::Town(AreaId id) const {
  return Text(areas_[id].town);
}
std::string_view AreaIndex::TownKana(AreaId id) const {
  return Text(areas_[id].town_kana);
}
long AreaIndex::Record(AreaId id) const {
  return static_cast<long>(areas_[id].record);
}
AreaIndex::MunicipalityId AreaIndex::MunicipalityOf(AreaId id) const {
  return areas_[id].municipality;
}
std::string AreaIndex::TownWhole(AreaId id) const {
  const std::string_view lines = Text(areas_[id].lines);
  std::string whole;
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < areas_[id].line_count; ++i) {
    for (int field = 0; field < 4; ++field) {
      const std::size_t end = lines.find('\n', at);
      // Index 2 is the town in kanji. A town text spread over several records is joined without a
      // separator, so a parenthesis opened in one and closed in another is whole again.
      if (field == 2) whole += lines.substr(at, end - at);
      at = end + 1;
    }
  }
  return whole;
}

std::string AreaIndex::NoteInParentheses(AreaId id) const {
  std::string whole = TownWhole(id);
  const std::size_t paren = FindCharacter(whole, W().open);
  // The note starts with its opening parenthesis and runs to the end of the text.
  return paren == std::string::npos ? std::string() : whole.substr(paren);
}

std::vector<AreaIndex::AreaId> AreaIndex::AreasOfCode(std::string_view code) const {
  auto first = std::lower_bound(by_code_.begin(), by_code_.end(), code,
                                [&](AreaId a, auto c) { return Text(areas_[a].code) < c; });
  std::vector<AreaId> out;
  for (auto it = first; it != by_code_.end() && Text(areas_[*it].code) == code; ++it) {
    out.push_back(*it);
  }
  return out;
}

std::vector<AreaIndex::AreaId> AreaIndex::Matching(const std::vector<Keyed>& sorted,
                                                   std::uint64_t key, std::string_view name,
                                                   Span StoredArea::*field) const {
  std::vector<AreaId> out;
  // The search finds the first entry with the key, and the loop goes through all that share it.
  // Equal keys stand in the order of their areas, so the result does too.
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                             [](const Keyed& k, std::uint64_t v) { return k.key() < v; });
  for (; it != sorted.end() && it->key() == key; ++it) {
    if (Text(areas_[it->id].*field) == name) out.push_back(it->id);
  }
  return out;
}

std::vector<AreaIndex::AreaId> AreaIndex::AreasOfTown(MunicipalityId m,
                                                      std::string_view town) const {
  return Matching(by_town_, Key(m, town), town, &StoredArea::town);
}

std::vector<AreaIndex::AreaId> AreaIndex::AreasOfFoldedTown(MunicipalityId m,
                                                            std::string_view folded) const {
  return Matching(by_folded_town_, Key(m, folded), folded, &StoredArea::folded_town);
}

std::size_t AreaIndex::LongestTownPrefix(MunicipalityId m, std::string_view text,
                                         bool folded) const {
  const std::vector<std::size_t> cuts = Boundaries(text, text.size());
  // The longest prefix is tried first, so the first hit is the answer. The empty prefix is not
  // among the cuts, and 0 can therefore mean that none was found.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
    const std::size_t cut = *it;
    // A number is not cut in two: for 北12 the cuts 4 and 2 are tried and 3 is skipped. Looking at
    // single bytes works because the second byte of a Shift-JIS character is never a digit.
    if (cut < text.size() && IsDigit(text[cut - 1]) && IsDigit(text[cut])) continue;
    const std::string_view prefix = text.substr(0, cut);
    const bool found =
        folded ? !AreasOfFoldedTown(m, prefix).empty() : !AreasOfTown(m, prefix).empty();
    if (found) return cut;
  }
  return 0;
}

std::vector<AreaIndex::MunicipalityId> AreaIndex::MunicipalitiesOfTownPrefix(
    std::string_view text, std::size_t* length) const {
  std::vector<MunicipalityId> out;
  *length = 0;
  const std::vector<std::size_t> cuts = Boundaries(text, text.size());
  // The loop stops at the longest prefix that is a town anywhere, and `length` gets its bytes.
  // Shorter towns are not added to the result.
  for (auto it = cuts.rbegin(); it != cuts.rend() && out.empty(); ++it) {
    const std::size_t cut = *it;
    if (cut < text.size() && IsDigit(text[cut - 1]) && IsDigit(text[cut])) continue;
    const std::string_view name = text.substr(0, cut);
    auto first = std::lower_bound(by_name_.begin(), by_name_.end(), Hash(name),
                                  [](const Keyed& k, std::uint64_t v) { return k.key() < v; });
    for (auto k = first; k != by_name_.end() && k->key() == Hash(name); ++k) {
      if (Text(areas_[k->id].town) != name) continue;
      const MunicipalityId m = areas_[k->id].municipality;
      // A municipality can have several areas with the same town name but is listed once.
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    }
    if (!out.empty()) *length = cut;
  }
  return out;
}

std::string_view AreaIndex::ReadingOfPlace(std::string_view name) const {
  // Areas without a town are in by_name_ under the empty name and would match here.
  if (name.empty()) return {};
  const std::uint64_t key = Hash(name);
  auto first = std::lower_bound(by_name_.begin(), by_name_.end(), key,
                                [](const Keyed& k, std::uint64_t v) { return k.key() < v; });
  std::vector<std::string_view> readings;
  for (auto k = first; k != by_name_.end() && k->key() == key; ++k) {
    if (Text(areas_[k->id].town) == name) readings.push_back(Text(areas_[k->id].town_kana));
  }
  // Sorting brings equal readings together, so each run's length is the number of areas with that
  // reading.
  std::sort(readings.begin(), readings.end());
  std::string_view best;
  std::size_t best_count = 0;
  for (std::size_t i = 0; i < readings.size();) {
    std::size_t end = i;
    while (end < readings.size() && readings[end] == readings[i]) ++end;
    if (end - i > best_count) {
      best = readings[i];
      best_count = end - i;
    }
    i = end;
  }
  // A reading counts only when at least three quarters of the areas agree: 3 of 4 passes (12 >=
  // 12), 2 of 3 does not (8 < 9). Otherwise the name is looked up among the prefectures and
  // municipalities.
  if (best_count > 0 && best_count * 4 >= readings.size() * 3) return best;
  auto place = place_readings_.find(std::string(name));
  return place == place_readings_.end() ? std::string_view() : std::string_view(place->second);
}

std::span<const AreaIndex::MunicipalityId> AreaIndex::MunicipalitiesNamed(
    std::string_view name) const {
  auto it = names_.find(std::string(name));
  if (it == names_.end()) return {};
  // The span looks into the index's own list, so it is good only while the index lives and no more
  // lines are added.
  return it->second;
}

std::span<const AreaIndex::MunicipalityId> AreaIndex::MunicipalitiesFoldedNamed(
    std::string_view folded_name) const {
  // The name has to be folded by the caller; it is looked up as it stands.
  auto it = folded_names_.find(std::string(folded_name));
  if (it == folded_names_.end()) return {};
  return it->second;
}

std::size_t AreaIndex::LongestPrefecture(std::string_view text) const {
  std::size_t best = 0;
  for (const std::string& name : prefectures_) {
    if (!name.empty() && text.starts_with(name)) best = std::max(best, name.size());
  }
  // The result is in bytes, and 0 means that the text begins with no known prefecture.
  return best;
}

std::vector<std::size_t> AreaIndex::MunicipalityNameLengths(std::string_view text,
                                                            bool folded) const {
  std::vector<std::size_t> out;
  const auto& names = folded ? folded_names_ : names_;
  std::string prefix;
  // No name is longer than longest_name_, which is measured before folding; the limit leaves 8
  // bytes beyond it and spares the lookups in the rest of a long address.
  for (std::size_t cut : Boundaries(text, longest_name_ + 8)) {
    if (folded && !spelling::IsFoldedCut(text, cut)) continue;
    prefix.assign(text.substr(0, cut));
    if (names.contains(prefix)) out.push_back(cut);
  }
  // The caller gets the longest name first: text that begins with 札幌市中央区 gives 12 and then 6, for
  // the ward and for 札幌市.
  std::reverse(out.begin(), out.end());
  return out;
}

AreaIndex BuildAreaIndex(viewer::RecordCursor& cursor) {
  AreaIndex index;
  ForEachRecordLine(cursor,
                    [&index](std::string_view line, long record) { index.AddLine(line, record); });
  // Until this call the last area is still open and the sorted lists are empty.
  index.Finish();
  return index;
}

}  // namespace novark::address
