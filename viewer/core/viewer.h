// The viewer's logic and all of its state, for the life of the program.
//
// One Viewer holds what the program keeps: the data file, the line and field
// buffers, the search terms and fields, the browse position and the mode. It
// acts on its window only through ViewerWindow, and the window calls the
// handlers below when its events happen (see viewer_window.h for the order).
// Texts are Shift-JIS bytes throughout.
//
// Where the handlers live:
//   startup.cpp          FormCreate, FormClose, Button1Click
//   record_display.cpp   ShowRecord, ParseRecordFields
//   reading_search.cpp   SplitSearchTerms, FindByReading, the field table
//                        (its second reading: typed_input.cpp)
//   browsing.cpp         Button2Click, Button3Click, Button4Click
//   kanji_search.cpp     SeekPrefecture, ListByKanji
//   search_modes.cpp     FormActivate, the radio buttons, ComboBox1, Edit1,
//                        Button5Click
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "converter/core/record_format.h"
#include "viewer/core/data_file.h"
#include "viewer/core/viewer_window.h"

namespace novark::viewer {

// A record line the converter can write (at most 2047 bytes), its LF and a
// NUL fit one read, so every such line is one record.
inline constexpr std::size_t kLineReadLimit = format::kMaxRecordLineLength + 2;
inline constexpr std::size_t kLineBufferSize = kLineReadLimit + 1;
inline constexpr std::size_t kFieldCopySize = 128;
inline constexpr std::size_t kTermSize = 512;

// The six fields the viewer uses, as the last parser stored them, each
// NUL-terminated and cut to its capacity.
struct FieldBuffer {
  char AreaCodeText[10] = {};     // field 1
  char PostalCodeText[120] = {};  // field 3
  char PrefectureText[20] = {};   // field 7
  char CityText[40] = {};         // field 8
  char TownText[270] = {};        // field 9
  char BackLinkText[12] = {};     // field 19
};

// One row of the field-selection table: the fields a reading search compares.
struct FieldSelection {
  int search_field;
  int second_field;  // 0: the item has no second field
};
// The row for a ComboBox1 item (0 to 3) in the romaji or the kana mode;
// {0, 0} for any other index. Items 2 and 3 have no second field: the caller
// leaves SecondField as it was, and FindByReading then searches the first
// term alone (see there).
FieldSelection SelectFields(int item_index, bool romaji);

class Viewer {
 public:
  explicit Viewer(ViewerWindow& window) : window_(window) {}
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Start-up and close. FormCreate opens the data file at `data_path`; when
  // it cannot, it shows "novark2.csv File Open Error" and returns false, and
  // the program ends with status 1 without showing its window. RecordCount
  // counts the record lines as the searches read them (a line too long for
  // LineBuffer is still one record).
  bool FormCreate(const std::string& data_path);
  void FormClose();
  void Button1Click();

  // Search modes and input.
  void FormActivate();
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void ComboBox1DropDown();
  void ComboBox1Click();
  void ComboBox1Change();
  void Edit1Change();
  void Edit1KeyDown(int key);
  void Button5Click();

  // Browsing. Previous and Next step only from a position a reading search
  // set up: before the first one and after a kanji search they only focus
  // Edit1; after a search that found nothing, Next shows line 1. Previous
  // goes back by the back-link; where that does not lead to the start of the
  // line right before (a file the converter did not write, a run cut off in
  // its last line), it looks back for that line's start, so RecordNumber is
  // always the line number of the record shown.
  //
  // When the data file has changed since the record shown was read (a new
  // conversion rewrote it in place) and that record is no longer the same
  // line RecordNumber, a step shows "データファイルが変更されました\n再検索してください",
  // empties the record panel, disables Previous and Next and waits for a new
  // search; Back to first match searches again. RecordCount is counted again
  // whenever the file has changed.
  void Button2Click();
  void Button3Click();
  void Button4Click();

  // Record parsing and display.
  void ShowRecord(const char* line);
  std::int32_t ParseRecordFields(const char* line);

  // Reading search. Blanks and control bytes at the end of the text are no
  // part of the second term. FindByReading compares the second term only
  // when second_field is the field right after search_field (the pairs of
  // items 0 and 1); otherwise a two-term input searches its first term alone.
  // Both field copies are cleared for every line, so a line without the
  // field never matches on an earlier line's value. When no line matches as
  // typed, one more pass reads the input as people type it today (Hepburn
  // romaji, hiragana, "〒100-0001"; typed_input.h) before the miss is shown.
  void SplitSearchTerms(std::string_view text);
  std::int32_t FindByReading(std::int32_t search_field, std::int32_t second_field);

  // Kanji search within a prefecture. A successful seek leaves the file at the
  // start of the prefecture's first record, which the listing then includes.
  // A seek without a selected item, or with a name longer than 127 bytes,
  // finds nothing. A listing that does not follow a seek directly (Enter
  // again, after a reading search, or after the data file changed) seeks
  // again first and clears Memo1, so it always lists from the prefecture's
  // start. An empty term counts as absent; without any term nothing is
  // listed.
  void SeekPrefecture();
  std::int32_t ListByKanji();

  // --- State -------------------------------------------------------------
  viewer::DataFile DataFile;
  std::int32_t RecordCount = 0;

  char LineBuffer[kLineBufferSize] = {};
  viewer::FieldBuffer FieldBuffer;
  std::int32_t CurrentLineLength = 0;
  std::int32_t PreviousLineLength = 0;
  std::int32_t RecordNumber = 0;

  char FirstTerm[kTermSize] = {};
  char SecondTerm[kTermSize] = {};
  std::int32_t FirstTermLength = 0;
  std::int32_t SecondTermLength = 0;
  std::uint8_t TwoTerms = 0;
  char FirstFieldCopy[kFieldCopySize] = {};
  char SecondFieldCopy[kFieldCopySize] = {};

  std::int32_t SearchField = 0;
  std::int32_t SecondField = 0;

  char PrefectureName[kFieldCopySize] = {};
  std::int32_t PrefectureNameLength = 0;

  std::uint8_t ReadingMode = 0;
  std::int32_t SearchCount = 0;

 private:
  // Reads the next record line into LineBuffer (a line too long for it is
  // cut, the rest dropped). False at the end of the stream, LineBuffer kept.
  bool ReadRecordLine();
  // The next line for a search that only looks at it: the raw bytes in the
  // read buffer when the line lies there whole (CR bytes included, which the
  // search leaves out), otherwise the line read into LineBuffer. Empty at
  // the end of the stream. The file then stands after the line.
  std::string_view ScanLine();
  // Puts the line ScanLine gave last into LineBuffer, as ReadRecordLine
  // would have read it; the file stands after it again.
  void KeepScannedLine();
  // Both parsers' last step: CurrentLineLength and PreviousLineLength.
  void SetLineLengths(const char* line);

  // Catches up with a change of the data file (DataFile::Refresh): counts
  // RecordCount again, lets the next listing seek again, and checks that the
  // record shown still stands where it was read. False when it does not.
  bool CheckDataFile();
  // True when the line last read into LineBuffer, from `start`, still starts
  // there, is still line RecordNumber of the file and reads the same. Leaves
  // the position after it when it is.
  bool ShownLineStandsThere(std::int64_t start);
  // The record shown is gone from the file: says so and waits for a search.
  void ReportFileChanged();
  // Previous and Next may step: the file is caught up with and the record
  // shown still stands; otherwise the change is reported, or (no browse
  // position yet) Edit1 gets the focus, and the step does nothing.
  bool ReadyToStep();
  // Moves from the record shown to the line right before it and reads it
  // into LineBuffer. False, with nothing changed, when there is none.
  bool StepBack();

  // Where Previous and Next may step from: nowhere before the first reading
  // search and after a kanji search; before line 1 after a search that found
  // nothing; on the record shown otherwise.
  enum class BrowsePosition { kNone, kBeforeFirst, kOnRecord };
  BrowsePosition browse_position_ = BrowsePosition::kNone;
  // The kanji seek: whether it found the prefecture, and whether the file
  // still stands where it left it (no listing or reading since).
  bool seek_found_ = false;
  bool seek_fresh_ = false;
  // What the last ReadRecordLine took from the file for LineBuffer.
  RecordLineExtent last_read_;
  // The bytes on disk of the line ScanLine gave last, and whether it was
  // looked at in the read buffer rather than in LineBuffer.
  std::int64_t scanned_on_disk_ = 0;
  bool scanned_in_place_ = false;
  // The DataFile generation that RecordCount and the browse position agree
  // with.
  std::uint64_t known_generation_ = 0;

  ViewerWindow& window_;
};

}  // namespace novark::viewer
