// The one reader of a record line: where its fields stand, the value of a
// field, and the back-link as bytes on disk. The cursor's searches, the
// address library, the postal-code lookup and every printer of novark-cli
// read record lines through it, so a field means the same thing everywhere.
// (The record panel and the kanji listing of the window keep two scans of
// their own, viewer/core/record_fields.h, for the reason given there.)
//
// A line is given as bytes, as the file holds them (CR LF, a stray CR) or as
// a text-mode read delivers them (CR bytes dropped, LF at the end), with or
// without its line end: it ends at its first LF, and nothing after that LF
// belongs to it. A NUL is a byte like any other.
//
// Fields. Field k (1-based, format/record_format.h) begins right after the
// line's (k-1)-th comma and runs to the next comma; every comma counts, inside
// quotes too. That is how the file is made: the converter counts every comma
// of an input line when it finds the readings, and a record line's quoted
// values hold no comma of their own (docs/record-format.md). A line with
// fewer commas has no field k.
//
// Value. The value of a field is what stands from its start, CR bytes and one
// opening quote skipped, up to the next comma, quote, LF or the end of the
// line, CR bytes left out (a text-mode read drops them): "1540001" gives
// 1540001, an unquoted 13101 gives 13101, an empty "" gives nothing, and
// "ab"cd gives ab.
//
// Back-link. The back-link is the line's last field: the converter appends it
// after the input line, however many fields that line had, so it stands after
// the last comma even where an input line had more or fewer than 15 fields.
// Its bytes on disk are its decimal value read as atol reads it (leading
// blanks, an optional sign, digits; 0 without digits) plus the CR LF of the
// line it counts, in 64 bits: a back-link of a line longer than 2 GiB, in a
// file of more than 4 GiB, is read as it stands. A value beyond any file (a
// hostile one of twenty digits) is held within kMaxBackLinkValue, so nothing
// computed from it overflows, and PreviousLineStart refuses any back-link that
// does not lead to a place before the line within the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace novark::format {

// A forward walk over the fields of one record line (see above). It stands
// at one field at a time, starting at field 1; nothing is allocated.
class FieldReader {
 public:
  explicit FieldReader(std::string_view line);

  // Moves to field `field`, which must not lie before the field it stands
  // at. False, standing past the line's end, when the line has no such field.
  bool Seek(int field);
  // The field it stands at (1-based); past the end after a failed Seek.
  int field() const { return field_; }

  // The bytes of the field it stands at, up to the next comma or the line's
  // end, quotes and CR bytes included; empty past the end.
  std::string_view Text() const;
  // Where the field's value begins: after the CR bytes and the one opening
  // quote at the field's start.
  const char* ValueStart() const;
  // Copies the value into `out`, at most capacity - 1 bytes (cut there), and
  // ends it with a NUL; returns the bytes copied. Needs capacity >= 1.
  std::size_t CopyValue(char* out, std::size_t capacity) const;
  // The value, whole.
  std::string Value() const;
  // The same into `out`, which keeps its room: for a reader of many lines.
  void ValueInto(std::string& out) const;

  // The line as read: its bytes up to (not including) its first LF.
  std::string_view line() const { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }

 private:
  const char* begin_;
  const char* end_;
  const char* at_;  // the field's first byte; end_ + 1 past the end
  int field_ = 1;
};

// The value of field `field` of `line`; nullopt when the line has no such
// field.
std::optional<std::string> FieldValue(std::string_view line, int field);

// The text of the line's back-link: the bytes after its last comma (the whole
// line when it has none), up to its line end (CR LF or LF).
std::string_view BackLinkText(std::string_view line);

// The largest back-link value read: far beyond any file, and small enough
// that a position minus the bytes it stands for cannot overflow.
inline constexpr std::int64_t kMaxBackLinkValue = std::int64_t{1} << 62;

// The bytes on disk of the line a back-link counts, its CR LF included: the
// value of `text` as atol reads it (CR bytes among the digits left out, as a
// read drops them), held within ±kMaxBackLinkValue, plus 2.
std::int64_t BackLinkBytes(std::string_view text);

// Where the line before starts, for the line that starts at `line_start`
// and a back-link of `previous_bytes` (BackLinkBytes): line_start minus them,
// when that lies at or after the file's start and before line_start;
// nullopt otherwise (a zero, negative or too large back-link leads nowhere).
std::optional<std::int64_t> PreviousLineStart(std::int64_t line_start, std::int64_t previous_bytes);

}  // namespace novark::format
