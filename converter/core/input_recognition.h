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
//     a list-shaped file without them is Shift-JIS, whatever its bytes.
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

// Whether one line (its LF included or not) has the business-office list's
// shape, as a first line is judged above. Lines of the postal-code list are
// told at a glance (field 3 a quoted postal code), so this is cheap to ask of
// every line of a conversion.
bool IsBusinessOfficeLine(std::string_view line);

}  // namespace novark::converter
