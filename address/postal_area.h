// Areas of a postal code: the record lines of one town read as the list
// means them, whole and with the note apart from the name.
//
// Everything here works on record lines as the record file holds them
// (Shift-JIS, docs/record-format.md, without the line end) and on nothing
// else: no file, no window.
//
// Split towns. KEN_ALL.CSV cuts a town whose text is too long for one line
// over several consecutive lines with the same postal code; the cut falls
// inside the parenthesised note, so a line whose town field opens more
// parentheses than it closes goes on in the next line. Consecutive lines of
// one postal code are joined into one area while a parenthesis stays open
// (066-0005: 協和（８８－２、…４２７－ / ３、４３１－１２、…８４２－ /
// ５、１１３７－３、…１７５２番地）). The readings are joined alike, except that
// a continuation line whose reading repeats the first line's adds nothing
// (the list writes a short reading whole on every line of such a town).
// At most kMostLinesJoined lines are joined into one area (the 2026 list
// splits no town over more than 9): a parenthesis that never closes (a
// crafted file) makes an area of that many lines, and each line after them
// an area of its own while it stays open, so that time and memory stay in
// proportion to the lines.
// Read this way, the 2026 list gives exactly the towns of the UTF-8 edition,
// which no longer splits them.
//
// Notes. The town's name is the text before its first full-width "（"; the
// rest, parentheses included, is the note (大通西（１～１９丁目）: 大通西 and
// （１～１９丁目）); the readings split at "(" likewise. The special texts of the
// list are notes and leave the area without a town of its own:
//   - 以下に掲載がない場合;
//   - X一円 and Xの次に番地がくる場合 (also …の次に１～６６３番地がくる場合, and
//     with a note after it: 琴平町の次に１～４２６番地がくる場合（川東）) where X
//     is the municipality itself (利島村一円 in 利島村); where X is a town of
//     the municipality (大島町の次に番地がくる場合 in 西海市) X is the town's
//     name. A town named 一円 alone is a town.
// Where the readings and the kanji disagree in their municipality or
// prefecture units, the note says so (romanized_address.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace novark::address {

// One record line and its record number (1 for the file's first line).
struct NumberedLine {
  std::string text;  // Shift-JIS, without CR LF
  long record = 0;
};

// The fields of a record line an address is made of: their values as
// format/record_line.h reads them.
struct AddressFields {
  std::string postal_code;                                  // field 3
  std::string prefecture_kana, city_kana, town_kana;        // fields 4 to 6
  std::string prefecture, city, town;                       // fields 7 to 9
  std::string prefecture_romaji, city_romaji, town_romaji;  // fields 16 to 18
};

// The fields of a record line; nullopt when it has fewer than nine fields.
// A line with no romaji fields (fewer than 18) has them empty.
std::optional<AddressFields> ParseAddressFields(std::string_view line);

// An area: one town of a postal code, from one or more record lines. All
// texts are Shift-JIS but romanized_address, which is printable ASCII.
struct PostalArea {
  long record = 0;     // record number of its first line
  int line_count = 0;  // record lines joined into it
  std::string postal_code;
  std::string prefecture, city;
  std::string prefecture_kana, city_kana;
  std::string town_whole, town_kana_whole;     // the lines' town fields joined
  std::string town, town_kana;                 // the name alone; empty for the special texts
  std::string note;                            // the rest, and any remark on the readings
  std::string prefecture_romaji, city_romaji;  // the record file's
  std::string town_romaji_whole;               // the record file's, the lines' joined
  std::string town_romaji;  // of the name alone: the span of town_kana; empty with it
  std::string romanized_address;
};

// The most record lines joined into one area.
inline constexpr std::size_t kMostLinesJoined = 32;

// Groups record lines into areas as they come (in file order): Add returns
// the area that the new line closes, if any; Finish returns the last one.
// Lines with fewer than nine fields are skipped.
class AreaGrouper {
 public:
  // Without `romanize`, the areas have no romanized_address (and no remark
  // of its in the note): for callers that write the address themselves.
  explicit AreaGrouper(bool romanize = true) : romanize_(romanize) {}
  std::optional<PostalArea> Add(std::string_view line, long record);
  std::optional<PostalArea> Finish();

 private:
  bool romanize_ = true;
  std::vector<AddressFields> lines_;
  long first_record_ = 0;
  long last_record_ = 0;
  std::string last_postal_code_;
  int open_parentheses_ = 0;
  bool overflowing_ = false;  // past kMostLinesJoined lines, still open
};

// The two rules of the grouping, for what reads areas without building them
// (change_report.h):
// Opening minus closing full-width parentheses of a town field (Shift-JIS).
// Consecutive lines of one postal code are joined while the sum stays above 0.
int OpenParentheses(std::string_view town);
// The town's name in a whole town of the municipality `city`, as
// PostalArea::town has it: always the start of the whole town, empty for the
// special texts that name no town of their own.
std::string_view TownName(std::string_view town_whole, std::string_view city);

// Every area of the lines, in their order. Only lines with consecutive
// record numbers and the same postal code join.
std::vector<PostalArea> GroupAreas(const std::vector<NumberedLine>& lines);

// One record line as an area of its own (for a record found or listed by
// itself): its town split into name and note, nothing joined. nullopt when it
// is no record line.
std::optional<PostalArea> AreaOfLine(std::string_view line, long record);

// The area of `areas` whose lines hold record number `record`; null for none.
const PostalArea* AreaContaining(const std::vector<PostalArea>& areas, long record);

// "〒154-0001 東京都世田谷区池尻" (Shift-JIS): the postal code with the kanji
// address, the town's name without its note.
std::string KanjiAddress(const PostalArea& area);

// What the viewer's record panel offers to copy, for the record line shown
// (a line of a split town by itself gives the part of the town on that line;
// for the whole town, group the lines of its postal code around it and take
// AreaContaining the record, as AreaAround in postal_lookup.h does):
// the romanized address ("Ikejiri, Setagaya-ku, Tokyo 154-0001", ASCII),
// and the postal code with the kanji address ("〒154-0001 東京都世田谷区池尻",
// Shift-JIS; the town's name without its note). Empty for no record line.
std::string RomanizedAddressOfLine(std::string_view line);
std::string KanjiAddressOfLine(std::string_view line);

}  // namespace novark::address
