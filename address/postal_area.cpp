// Record lines grouped into the areas of their postal codes.
#include "address/postal_area.h"

#include <utility>

#include "address/romanized_address.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"
#include "format/record_format.h"
#include "format/record_line.h"

namespace novark::address {
namespace {

const std::string& Text(std::string_view utf8_key) {
  // The few fixed texts of the list, in Shift-JIS, made once.
  static const std::vector<std::pair<std::string_view, std::string>> texts = [] {
    std::vector<std::pair<std::string_view, std::string>> out;
    for (std::string_view t :
         {"（", "）", "以下に掲載がない場合", "一円", "の次に", "がくる場合", "ﾉﾂｷﾞﾆ", "〒"}) {
      out.emplace_back(t, sjis::FromUtf8(t));
    }
    return out;
  }();
  for (const auto& [key, sjis] : texts) {
    if (key == utf8_key) return sjis;
  }
  static const std::string none;
  return none;
}

// Bytes of the character at `at`: 2 for a lead byte with its trail, else 1.
std::size_t CharacterWidth(std::string_view text, std::size_t at) {
  return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The byte offset of the first `what` (a whole character) in `text`, or npos.
std::size_t FindCharacters(std::string_view text, std::string_view what) {
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at).starts_with(what)) return at;
    at += CharacterWidth(text, at);
  }
  return std::string_view::npos;
}

// True when `text` ends in がくる場合, or in がくる場合 and one parenthesised
// note after it (琴平町の次に１～４２６番地がくる場合（川東）).
bool EndsInComesCase(std::string_view text) {
  const std::string& comes = Text("がくる場合");
  if (text.ends_with(comes)) return true;
  const std::size_t at = FindCharacters(text, comes);
  if (at == std::string_view::npos) return false;
  const std::string_view after = text.substr(at + comes.size());
  return after.starts_with(Text("（")) && after.ends_with(Text("）")) &&
         FindCharacters(after.substr(Text("（").size()), Text("（")) == std::string_view::npos;
}

// How a whole town splits into name and note.
enum class NoteKind {
  kNone,         // the whole town is the name
  kParenthesis,  // the name, then the parenthesised note
  kSpecial,      // one of the list's special texts, all of it the note
};
struct TownSplit {
  std::size_t name_length;
  NoteKind kind;
};

TownSplit SplitTown(std::string_view whole, std::string_view city) {
  static const std::string& nothing_listed = Text("以下に掲載がない場合");
  static const std::string& whole_of_suffix = Text("一円");
  static const std::string& next_to_text = Text("の次に");
  static const std::string& opening = Text("（");
  if (whole == nothing_listed) return {0, NoteKind::kSpecial};
  // X一円 and Xの次に…がくる場合: X is the municipality or one of its towns.
  const bool whole_of =
      whole.size() > whole_of_suffix.size() && whole.ends_with(whole_of_suffix) &&
      FindCharacters(whole, whole_of_suffix) == whole.size() - whole_of_suffix.size();
  const std::size_t next_to = FindCharacters(whole, next_to_text);
  if (whole_of || (next_to != std::string::npos && next_to > 0 && EndsInComesCase(whole))) {
    const std::string_view place =
        whole.substr(0, whole_of ? whole.size() - whole_of_suffix.size() : next_to);
    return {city.ends_with(place) ? 0 : place.size(), NoteKind::kSpecial};
  }
  const std::size_t paren = FindCharacters(whole, opening);
  if (paren == std::string::npos) return {whole.size(), NoteKind::kNone};
  return {paren, NoteKind::kParenthesis};
}

// Splits the area's whole town into name and note, kanji, kana and romaji.
void SplitNote(PostalArea& area) {
  const std::string& whole = area.town_whole;
  const std::string& kana = area.town_kana_whole;
  const std::string& romaji = area.town_romaji_whole;
  const TownSplit split = SplitTown(whole, area.city);
  area.town = whole.substr(0, split.name_length);
  area.note = whole.substr(split.name_length);
  area.town_kana = kana;
  area.town_romaji = romaji;
  switch (split.kind) {
    case NoteKind::kNone:
      break;
    case NoteKind::kSpecial:
      area.note = whole;
      if (split.name_length == 0) {
        area.town_kana.clear();
        area.town_romaji.clear();
      } else {
        // The name's reading: the reading before ﾉﾂｷﾞﾆ.
        const std::size_t kana_cut = kana.find(Text("ﾉﾂｷﾞﾆ"));
        area.town_kana = kana_cut == std::string::npos ? std::string() : kana.substr(0, kana_cut);
        // The record file spells ﾉﾂｷﾞﾆ as NOTUGINI.
        const std::size_t romaji_cut = romaji.find("NOTUGINI");
        area.town_romaji = kana_cut == std::string::npos || romaji_cut == std::string::npos
                               ? std::string()
                               : romaji.substr(0, romaji_cut);
      }
      break;
    case NoteKind::kParenthesis: {
      // The reading splits at its "(" where it has one; a reading written
      // whole on every line of a long town has none and is the name's alone.
      // The record file's romaji keep the "(" of the reading.
      const std::size_t kana_paren = kana.find('(');
      if (kana_paren != std::string::npos) {
        area.town_kana = kana.substr(0, kana_paren);
        const std::size_t romaji_paren = romaji.find('(');
        area.town_romaji =
            romaji_paren == std::string::npos ? romaji : romaji.substr(0, romaji_paren);
      }
      break;
    }
  }
}

PostalArea MakeArea(const std::vector<AddressFields>& lines, long record, bool romanize) {
  PostalArea area;
  const AddressFields& first = lines.front();
  area.record = record;
  area.line_count = static_cast<int>(lines.size());
  area.postal_code = first.postal_code;
  area.prefecture = first.prefecture;
  area.city = first.city;
  area.prefecture_kana = first.prefecture_kana;
  area.city_kana = first.city_kana;
  area.prefecture_romaji = first.prefecture_romaji;
  area.city_romaji = first.city_romaji;
  for (const AddressFields& line : lines) {
    area.town_whole += line.town;
    // A reading that repeats the first line's is that line's reading again.
    if (&line == &first || line.town_kana != first.town_kana) {
      area.town_kana_whole += line.town_kana;
      area.town_romaji_whole += line.town_romaji;
    }
  }
  SplitNote(area);
  if (!romanize) return area;
  RomanizedAddress address =
      RomanizeAddress({area.postal_code, area.prefecture, area.prefecture_kana, area.city,
                       area.city_kana, area.town_kana, area.town, area.note});
  area.romanized_address = std::move(address.text);
  if (!address.remark.empty()) {
    area.note += (area.note.empty() ? "" : " ") + address.remark;
  }
  return area;
}

}  // namespace

int OpenParentheses(std::string_view town) {
  static const std::string& opening = Text("（");
  static const std::string& closing = Text("）");
  int open = 0;
  for (std::size_t at = 0; at < town.size();) {
    const std::size_t width = CharacterWidth(town, at);
    const std::string_view c = town.substr(at, width);
    if (c == opening) ++open;
    if (c == closing) --open;
    at += width;
  }
  return open;
}

std::string_view TownName(std::string_view town_whole, std::string_view city) {
  return town_whole.substr(0, SplitTown(town_whole, city).name_length);
}

std::optional<AddressFields> ParseAddressFields(std::string_view line) {
  AddressFields out;
  const std::pair<int, std::string*> fields[] = {
      {format::kPostalCode, &out.postal_code},
      {format::kPrefectureKana, &out.prefecture_kana},
      {format::kCityKana, &out.city_kana},
      {format::kTownKana, &out.town_kana},
      {format::kPrefectureKanji, &out.prefecture},
      {format::kCityKanji, &out.city},
      {format::kTownKanji, &out.town},
      {format::kPrefectureRomaji, &out.prefecture_romaji},
      {format::kCityRomaji, &out.city_romaji},
      {format::kTownRomaji, &out.town_romaji},
  };
  format::FieldReader reader(line);
  int last_read = 0;
  for (const auto& [field, value] : fields) {
    if (!reader.Seek(field)) break;
    *value = reader.Value();
    last_read = field;
  }
  if (last_read < format::kTownKanji) return std::nullopt;
  return out;
}

std::optional<PostalArea> AreaGrouper::Add(std::string_view line, long record) {
  std::optional<AddressFields> fields = ParseAddressFields(line);
  if (!fields) return std::nullopt;
  std::optional<PostalArea> closed;
  const bool follows = open_parentheses_ > 0 && record == last_record_ + 1 &&
                       fields->postal_code == last_postal_code_;
  if (!follows) {
    closed = Finish();
  } else if (overflowing_ || lines_.size() == kMostLinesJoined) {
    // Open for longer than any town is split: what is joined is an area, and
    // each line after it one of its own while the parenthesis stays open.
    closed = MakeArea(lines_, first_record_, romanize_);
    lines_.clear();
    overflowing_ = true;
  }
  if (lines_.empty()) first_record_ = record;
  last_record_ = record;
  last_postal_code_ = fields->postal_code;
  open_parentheses_ += OpenParentheses(fields->town);
  lines_.push_back(std::move(*fields));
  return closed;
}

std::optional<PostalArea> AreaGrouper::Finish() {
  open_parentheses_ = 0;
  overflowing_ = false;
  if (lines_.empty()) return std::nullopt;
  PostalArea area = MakeArea(lines_, first_record_, romanize_);
  lines_.clear();
  return area;
}

std::vector<PostalArea> GroupAreas(const std::vector<NumberedLine>& lines) {
  std::vector<PostalArea> areas;
  AreaGrouper grouper;
  for (const NumberedLine& line : lines) {
    if (auto area = grouper.Add(line.text, line.record)) areas.push_back(std::move(*area));
  }
  if (auto area = grouper.Finish()) areas.push_back(std::move(*area));
  return areas;
}

std::optional<PostalArea> AreaOfLine(std::string_view line, long record) {
  std::optional<AddressFields> fields = ParseAddressFields(line);
  if (!fields) return std::nullopt;
  return MakeArea({std::move(*fields)}, record, true);
}

std::string RomanizedAddressOfLine(std::string_view line) {
  std::optional<PostalArea> area = AreaOfLine(line, 0);
  return area ? area->romanized_address : std::string();
}

const PostalArea* AreaContaining(const std::vector<PostalArea>& areas, long record) {
  for (const PostalArea& area : areas) {
    if (record >= area.record && record < area.record + area.line_count) return &area;
  }
  return nullptr;
}

std::string KanjiAddress(const PostalArea& area) {
  return Text("〒") + HyphenatedPostalCode(area.postal_code) + " " + area.prefecture + area.city +
         area.town;
}

std::string KanjiAddressOfLine(std::string_view line) {
  std::optional<PostalArea> area = AreaOfLine(line, 0);
  return area ? KanjiAddress(*area) : std::string();
}

}  // namespace novark::address
