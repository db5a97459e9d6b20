// What an input file is, told from its first bytes, before anything is read
// for conversion.
//
// The recognition is conservative: whatever is not positively recognised as
// something else is Shift-JIS text (ASCII lines, lines with few commas, a
// Shift-JIS file with a stray NUL byte, which the run itself reports); such
// text is converted when it holds a line of the list's shape
// (HasListShapedLine below), and refused when it holds none (an empty file,
// blank lines, a header alone). It recognises:
//   - a ZIP archive, by its signature at the very start;
//   - a binary file: at least 1% of the block, and 32 bytes or more, are
//     bytes no Shift-JIS or UTF-8 text holds (NUL, control codes other than
//     tab, line feed, form feed, carriage return, 0x1A and escape, DEL, and,
//     unless the block is UTF-8, bytes that begin no Shift-JIS character),
//     or two NUL bytes or more are 1% of it (UTF-16 text among others); a
//     small file with a stray control byte or two is never binary for being
//     small;
//   - UTF-8 text: a byte-order mark, or non-ASCII bytes that are all valid
//     UTF-8 with some characters of three bytes (a sequence cut off by the
//     end of the block is allowed); half-width kana in Shift-JIS can look
//     like two-byte UTF-8, so those alone mark nothing;
//   - the shape of its first line, split at commas outside double quotes:
//     the 15 fields of the postal-code list (field 1 five digits, field 3 a
//     quoted seven-digit postal code), or the 13 fields of the business-office
//     list JIGYOSYO.CSV (field 1 five digits, field 8 a quoted postal code).
//     The UTF-8 edition is the list's shape with readings in UTF-8 kana;
//     a list-shaped file without them is Shift-JIS, whatever its bytes;
//   - the record file the converter writes (NOVARK2.CSV), by its first line:
//     the list's 15 fields followed by the three quoted romaji fields and the
//     back-link (19 fields, the last digits), or by the end mark alone; and
//     the business record file (NOVARKJ.CSV: 13 fields, field 2 a quoted
//     postal code, field 13 the found mark 0 or 1);
//   - text that holds no line of the list's shape anywhere in the block
//     (HasListShapedLine): an empty file, blank lines, a header alone, any
//     other text file.
// What Enter does not see (the lines after the first block, and those of the
// first block after its first line) is judged line by line as the run reads
// it (ListLineChecker).
#pragma once

#include <cstddef>
#include <string_view>

namespace novark::converter {

enum class InputShape {
  kShiftJisText,        // converted as it stands
  kUtf8List,            // UTF-8 with the list's first line: the UTF-8 edition
  kOtherUtf8Text,       // UTF-8 text of another shape
  kBusinessOfficeList,  // JIGYOSYO.CSV's first line, in either encoding
  kBinary,
  kZipArchive,
  kRecordFile,  // the converter's own output (NOVARK2.CSV), not its input
  kNoListLine,  // text without a single line of the list's shape
};

// The first bytes looked at: enough for many lines of any list.
inline constexpr std::size_t kRecognitionBlockSize = 64 * 1024;

// block: the first bytes of the input, up to kRecognitionBlockSize; complete:
// true when the block is the whole input.
InputShape RecognizeInput(std::string_view block, bool complete);

// A later stretch of an input already recognised as text (utf8: the UTF-8
// edition, else Shift-JIS), judged by the rules the first block was: no text
// (kBinary), or text in the other encoding (kOtherEncoding: all its non-ASCII
// bytes well-formed UTF-8 in a Shift-JIS input; invalid UTF-8 in as many
// bytes as make a file binary, in the UTF-8 edition). A character cut by
// either end of the stretch counts for nothing.
enum class StretchFault { kNone, kBinary, kOtherEncoding };
StretchFault CheckStretch(std::string_view stretch, bool utf8);

// Whether the block holds a line of the postal-code list's shape: 15 fields
// split at commas outside double quotes, field 1 five digits, field 3 a
// quoted seven-digit postal code, fields 4 to 6 (the readings) quoted. A line
// cut off by the block's end (complete false) is not judged; a byte-order mark
// before the first line and a CR before an LF are no part of a line. An empty
// input, blank lines, a header line alone and text of any other shape hold
// none: such an input holds no list, whatever its encoding, and is refused at
// Enter (input_file.h) before a record file could be replaced by nothing.
bool HasListShapedLine(std::string_view block, bool complete);
// The same shape for one line, its line end (LF, CR LF) included or not.
bool IsListShapedLine(std::string_view line);

// The lines of an input recognised as text (utf8: the UTF-8 edition, else
// Shift-JIS), judged one by one as the conversion reads them, so that no line
// the run converts is of another shape or encoding, wherever it stands (the
// first block's lines included: Enter judges only enough to recognise the
// file). Each line, as the run will read it, must be:
//   - in the input's encoding: in a Shift-JIS input no line of the UTF-8
//     edition (its non-ASCII bytes all well-formed UTF-8, a character of three
//     bytes or more, its readings in UTF-8 kana: kanji alone can happen to be
//     valid UTF-8); in the UTF-8 edition no line with a byte that is not part
//     of well-formed UTF-8 (a Shift-JIS line);
//   - of the list's shape (IsListShapedLine).
// Lines the run refuses by itself, with its own message naming the line, are
// left to it: a line longer than the run reads (1022 bytes), a line holding a
// NUL byte, a line of the business-office list. Nothing after the first 0x1A
// byte is judged: the run's reader ends the input there. A byte-order mark at
// the very start is no part of the first line.
//
// Check is given the input's bytes in order, in pieces of any size; it judges
// every line that a piece completes and returns how many of the bytes given so
// far are judged and may be handed on: whole lines, up to the start of the
// first line at fault (then fault() says what is wrong, and no more is ever
// judged). The bytes of a line not yet ended wait for the next piece, or for
// Finish at the end of the input; a line longer than any the run converts is
// handed on unjudged once it is that long (the run stops at it).
enum class LineFault { kNone, kOtherEncoding, kNotListShaped };
class ListLineChecker {
 public:
  // offices: the input is the business-office list (JIGYOSYO.CSV): every
  // line must be of that list's shape (IsBusinessOfficeLine) and no line of
  // UTF-8, instead of the postal-code list's shape.
  explicit ListLineChecker(bool utf8, bool offices = false) : utf8_(utf8), offices_(offices) {}
  // `pending`: every byte given and not yet handed on, the new piece at its
  // end. Returns how many of its bytes, from its start, may be handed on.
  std::size_t Check(std::string_view pending);
  // At the end of the input: judges the last line, which has no line feed.
  std::size_t Finish(std::string_view pending);
  LineFault fault() const { return fault_; }

 private:
  // Judges one line (without its LF); false when it is at fault.
  bool Judge(std::string_view line);

  bool utf8_;
  bool offices_;
  bool at_start_ = true;    // the next line is the input's first
  bool after_end_ = false;  // a 0x1A byte was seen: nothing more is read
  bool skipping_ = false;   // within a line too long to judge
  LineFault fault_ = LineFault::kNone;
};

// Whether one line (its LF included or not) has the business-office list's
// shape, as a first line is judged above. Lines of the postal-code list are
// told at a glance (field 3 a quoted postal code), so this is cheap to ask of
// every line of a conversion.
bool IsBusinessOfficeLine(std::string_view line);

}  // namespace novark::converter
