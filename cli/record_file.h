// The record file as novark-cli find and list open it, with the record
// cursor of the viewer's core and no window.
#pragma once

#include <string>
#include <string_view>

#include "address/business_offices.h"

#include "viewer/core/record_cursor.h"

namespace novark::cli {

// Opens `data`; when it is empty, the file LocateDataFile finds (the working
// folder, the user's data folder, the packaged file), and a line on stderr
// names it unless it is the working folder's one file of that name, with the
// date of its list when the converter kept it beside it ("データファイル
// PATH (データ: 2026年5月26日) を使います"), and another line whose file it
// is when it is another user's. When it does not open, writes
// "novark-cli: FILE: novark2.csv File Open Error (<reason>)" to stderr (for a
// named pipe or device, the reason says it is no regular file) and returns
// false. A file without its end mark is opened all the same, with a warning
// on stderr.
bool OpenRecordFile(viewer::RecordCursor& cursor, const std::string& data);

// After a search or a step: when a read of the record file failed meanwhile
// (RecordCursor::status), writes "novark-cli: FILE:
// データファイルの読み込みエラー (<reason>)" to stderr and returns true. The
// answer is then not printed: it may be short of the truth.
bool ReadFailed(const viewer::RecordCursor& cursor);

// "novark-cli: レコードファイルが大きすぎるため、途中までの町域で答えます" on stderr.
void NoteIncompleteIndex();

// The whole record file read into memory once, for a batch of lookups
// (code and english without an argument): `build` makes `index` of its
// lines, and `offices` reads the business offices beside it (NOVARKJ.CSV;
// none when there is none). False when the file does not open or a read
// fails (the message on stderr: an index of part of the file would answer
// wrongly); a line on stderr when the index could not hold the whole file.
template <typename Index>
bool ReadRecordFileIntoMemory(const std::string& data, Index (*build)(viewer::RecordCursor&),
                              Index& index, address::BusinessOffices& offices) {
  viewer::RecordCursor cursor;
  if (!OpenRecordFile(cursor, data)) return false;
  index = build(cursor);
  if (ReadFailed(cursor)) return false;
  offices.Load(address::OfficeFileFor(cursor.path()));
  if (!index.complete()) NoteIncompleteIndex();
  return true;
}

// The terms of a search text (Shift-JIS) as the window keeps them: line ends
// and tabs taken for blanks (PastedAsTyped), split at the first blank and
// each cut to its buffer.
struct SearchTerms {
  explicit SearchTerms(std::string_view text);
  std::string_view first() const { return {first_, first_length_}; }
  std::string_view second() const { return {second_, second_length_}; }
  bool two_terms = false;

 private:
  char first_[viewer::kTermSize];
  char second_[viewer::kTermSize];
  std::size_t first_length_ = 0;
  std::size_t second_length_ = 0;
};

// Writes a message of the viewer (UTF-8) to stderr after "novark-cli: ",
// without its trailing line feeds.
void PrintMessage(std::string_view utf8);

}  // namespace novark::cli
