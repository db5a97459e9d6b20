// RecordCursor: the viewer's reading of its data file, with no window.
//
// A cursor owns the data file, the line buffer (LineBuffer) with the line
// last read, and where that line stands: its 1-based record number and the
// bytes it and the line before it take on disk. It answers with records and
// positions and shows nothing: the Viewer maps its answers onto the window,
// novark-cli prints them.
//
// Where the cursor stands (where()):
//   kNowhere         nothing to step from: before the first search, after a
//                    kanji seek or listing, after the record shown was lost
//                    to a change of the file;
//   kBeforeFirst     before line 1, after a reading search that found nothing:
//                    Next reads line 1;
//   kOnRecord        on the record in LineBuffer, the file right after it;
//   kAtPrefecture    at the first record of a prefecture, which a seek found
//                    and no read has passed since;
//   kPrefectureMissing  a seek found no such prefecture, and nothing was read
//                    since.
//
// Every operation that reads first catches up with a changed file (CatchUp):
// the file rewritten in place (its size or times differ) is read afresh, and
// a file renamed over the name the cursor opened (the name leads to another
// file) is opened in its place. Record numbers, counts and positions are
// 64-bit: a file of more than 2^31 lines, or of more than 4 GiB, is read like
// any other. Nothing here throws or allocates per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/buffer_sizes.h"
#include "viewer/core/data_file.h"
#include "viewer/core/line_scan.h"
#include "viewer/core/record_fields.h"

namespace novark::viewer {

// What a reading search compares: the value of field `search_field` must
// begin with `first_term`, and, when `second_field` is not 0, the value of
// `second_field` with `second_term`; ASCII letter case ignored (a prefix
// test, an empty term matches any value). A value is the field's value as
// the one reader of a record line reads it (format/record_line.h: after the
// field's commas, an opening quote skipped, up to the next comma, quote or
// line feed, CR bytes left out), cut to 127 bytes; a line without the field
// has an empty value.
struct ReadingQuery {
  int search_field = 0;
  int second_field = 0;
  std::string_view first_term;
  std::string_view second_term;
};

// The query for the terms of an input and the fields of the selection table:
// the second term is compared only when there are two terms and
// `second_field` is the field right after `search_field` (the pairs of
// items 0 and 1); otherwise the first term is searched alone, without the
// blanks (half-width, full-width, control bytes) before and after it: with
// an empty first term the first word after them is the term (" okusawa"
// searches okusawa), and a term that is nothing but blanks finds nothing
// (the query's search_field is then 0).
ReadingQuery MakeReadingQuery(int search_field, int second_field, std::string_view first_term,
                              std::string_view second_term, bool two_terms);

// Copies the value of field `first` of the line into first_copy and, when
// `second` lies after it, the value of field `second` into second_copy, each
// cut to 127 bytes (see ReadingQuery). A field the line lacks leaves its copy
// as it was.
void CopyFields(std::string_view line, int first, char (&first_copy)[kFieldCopySize], int second,
                char (&second_copy)[kFieldCopySize]);

// Receives the lines a kanji listing finds, parsed by the quote-aware scan.
class ListingSink {
 public:
  virtual ~ListingSink() = default;
  virtual void Listed(const FieldBuffer& fields) = 0;
  // Also given, right before Listed, for a sink that wants the whole line:
  // the line as a read delivers it (LF-ended) and its place in the
  // prefecture's run of lines (1: the prefecture's first record).
  virtual void ListedLine(std::string_view /*line*/, std::int64_t /*nth*/) {}
};

// How a kanji listing ended.
struct ListingResult {
  std::int64_t count = 0;  // lines listed
  // The listing read the first record of another prefecture (false: it met
  // the end of the file, or there was no prefecture to list).
  bool ended_at_other_prefecture = false;
  // The lines read, and what ScanQuotedFields returned for the last of
  // them (0 when none was read).
  std::int64_t lines_read = 0;
  std::int32_t last_parsed = 0;
};

class RecordCursor {
 public:
  enum class Where { kNowhere, kBeforeFirst, kOnRecord, kAtPrefecture, kPrefectureMissing };

  RecordCursor() = default;
  RecordCursor(const RecordCursor&) = delete;
  RecordCursor& operator=(const RecordCursor&) = delete;

  // Opens the file read-only (see DataFile::Open; a named pipe is never
  // waited on). False when it cannot; status() then says why.
  bool Open(const std::string& path);
  void Close();
  bool is_open() const { return file_.is_open(); }
  // The path the file was opened by.
  const std::string& path() const { return path_; }
  // Why Open failed; after it, the first read of the file that failed since
  // Open or ClearStatus (DataFile::status). A failed read ends a scan as the
  // end of the file would: an answer given while this is not ok may be short
  // of the truth, and the caller reports the failure instead.
  const Status& status() const { return file_.status(); }
  void ClearStatus() { file_.ClearStatus(); }
  // After reading the whole file line by line: a failure in status() when
  // the file was rewritten in place meanwhile (DataFile::FailIfChanged).
  bool FailIfChanged() { return file_.FailIfChanged(); }
  // False when the file opened holds records but no end mark after them: a
  // run that was cut off, or a copy cut short. It is read all the same.
  bool complete() const { return complete_; }

  // Counts the record lines (as reads deliver them: a line too long for the
  // line buffer is one record, a last line without line end is one) and
  // keeps the count; the position stays.
  std::int64_t CountRecords();
  // The last count; 0 before the first.
  std::int64_t record_count() const { return record_count_; }

  // Catches up with a change of the file since the last look (see above).
  // False when the record the cursor stood on is no longer the same line,
  // with the same number, at the same place: the cursor then stands nowhere.
  // A changed file is counted again when it was counted before, and a
  // prefecture seek is forgotten (the cursor stands nowhere).
  bool CatchUp();

  // The first line that matches the query as typed; failing that, the first
  // that matches it read as people type it today (typed_input.h). Returns its
  // record number, the line in LineBuffer and the cursor on it; -1 when no
  // line matches, the cursor then before line 1.
  std::int64_t FindFirst(const ReadingQuery& query);
  // The next line after the record the cursor stands on (line 1 and on from
  // before it) that matches the query as typed, as FindFirst leaves it; -1
  // when none does, or when the cursor stands on no record: it then stands
  // nowhere.
  std::int64_t FindNext(const ReadingQuery& query);

  // Next: reads the line after the record (line 1 from before it). False,
  // with nothing changed, at the end of the file or when the cursor stands
  // nowhere.
  bool Next();
  // Previous: moves to the line right before the record and reads it; the
  // back-link leads there when it is right, otherwise the line's start is
  // looked for. False, with nothing changed, on the file's first line or
  // when the cursor is on no record.
  bool Previous();
  // Stands on the line that starts at `start`, numbered `record`, and reads
  // it. False, standing nowhere, when no line is read there. Browsing goes
  // on from it as from a record a search found.
  bool MoveTo(std::int64_t record, std::int64_t start);

  // Stands at the first record whose field 7 begins with `name` (ASCII
  // letter case ignored), not yet read, and returns true; false when there is
  // none (or the name is empty or longer than 127 bytes). key() then holds
  // the prefecture key: field 7's first name.size() bytes.
  // With `numbered`, the lines passed over are counted, and
  // prefecture_record() is then the prefecture's first record number (0
  // otherwise; counting costs a little time, so the window does without).
  bool SeekPrefecture(std::string_view name, bool numbered = false);
  const char* key() const { return key_; }
  std::int64_t prefecture_record() const { return prefecture_record_; }
  // From a successful seek on, parses each line with the quote-aware scan
  // into `fields` and hands to `sink` those whose city or town holds every
  // term that is not empty (anywhere, byte for byte), up to the first line
  // of another prefecture (its field 7 differs from the key) or the end of
  // the file. Without a non-empty term nothing is listed. Lists nothing
  // unless the cursor stands at a prefecture. Afterwards it stands nowhere.
  // With `folded`, terms, city and town are compared in their folded
  // spelling (common/spelling_variants.h: 鎌ヶ谷 holds in 鎌ケ谷), a term
  // whose folded form is empty counting as none: the second pass of a kanji
  // listing that found nothing as typed.
  ListingResult ListPrefecture(std::string_view first_term, std::string_view second_term,
                               FieldBuffer& fields, ListingSink& sink, bool folded = false);

  Where where() const { return where_; }
  // The record the cursor stands on (kOnRecord), 0 otherwise.
  std::int64_t record() const { return where_ == Where::kOnRecord ? record_ : 0; }
  // LineBuffer: the line last read, as a read delivers it (CR LF as LF),
  // NUL-terminated; all zeros before the first read.
  const char (&line_buffer() const)[kLineBufferSize] { return line_; }
  // The bytes the line last read takes on disk, its line end included (the
  // whole line, when it was cut to the buffer); 0 before the first read.
  std::int64_t current_line_length() const { return last_read_.on_disk; }
  // Whether the line last read was longer than the buffer; its last field's
  // first bytes (where a record keeps its back-link) are then last_field().
  bool line_cut() const { return last_read_.cut; }
  const char* last_field() const { return last_read_.last_field; }
  // The file position, in bytes on disk.
  std::int64_t Tell() const { return file_.Tell(); }

 private:
  // Opens `path_` again after a rename put another file in its place.
  bool Reopen();
  // Reads the next record line into LineBuffer. False at the end of the
  // stream, LineBuffer and the position kept.
  bool ReadLine();
  // The first line from the position whose bytes `matches` accepts (its raw
  // bytes, CR LF included, or, for a line longer than the buffer, the line
  // as a read delivers it), read into LineBuffer; its record number counted
  // from the position, or -1 at the end of the file. When `finder` is not
  // empty, only lines that hold its term are looked at closely. With
  // `numbered` false the lines passed over are not counted (a hit is then
  // just positive).
  template <typename Matches>
  std::int64_t Scan(const TermFinder& finder, bool numbered, Matches matches);
  // The first line from the position that matches the query as typed, and,
  // with `typed_too` and none found, from the start of the file the first
  // that matches it read as people type it; numbered as Scan numbers.
  std::int64_t ScanAsTyped(const ReadingQuery& query, bool typed_too);
  // True when the line read from `start` still starts there, is still line
  // record_ of the file and reads the same as LineBuffer.
  bool LineStandsThere(std::int64_t start);
  // The back-link of the line in LineBuffer, with its line end: the bytes
  // the line before it takes on disk.
  std::int64_t BackLinkLength() const;

  std::string path_;
  DataFile file_;
  bool complete_ = true;
  Where where_ = Where::kNowhere;
  std::int64_t record_ = 0;
  char line_[kLineBufferSize] = {};
  RecordLineExtent last_read_;
  char key_[kFieldCopySize] = {};
  std::int64_t prefecture_record_ = 0;
  std::int64_t record_count_ = 0;
  bool counted_ = false;
  // The DataFile generation the cursor last caught up with.
  std::uint64_t known_generation_ = 0;
};

}  // namespace novark::viewer
