// The viewer's handlers and all of its state, for the life of the program.
//
// One Viewer holds what the program keeps, under the names the program has
// always used: the record cursor (DataFile, with LineBuffer and the browse
// position) and one ViewerState (the fields parsed, the search terms and
// fields, the record number, the mode). The searches and browsing are the
// cursor's (record_cursor.h); the Viewer maps their answers onto its window,
// which it acts on only through ViewerWindow, and the window calls the
// handlers below when its events happen (see viewer_window.h for the order).
// Texts are Shift-JIS bytes throughout.
//
// The state can be read under its names (viewer.RecordNumber,
// viewer.SearchField, ...) but changed only by the handlers; a Viewer can be
// made with any start state, which tests use.
//
// Where the handlers live:
//   startup.cpp          FormCreate, FormClose, Button1Click
//   record_display.cpp   ShowRecord, ParseRecordFields
//   reading_search.cpp   SplitSearchTerms, FindByReading
//   browsing.cpp         Button2Click, Button3Click, Button4Click
//   kanji_search.cpp     SeekPrefecture, ListByKanji
//   search_modes.cpp     FormActivate, the radio buttons, ComboBox1, Edit1,
//                        Button5Click
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/core/buffer_sizes.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/record_fields.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/viewer_window.h"

namespace novark::viewer {

// The viewer's state besides the data file, zero at start. Record numbers,
// counts and lengths on disk are 64-bit.
struct ViewerState {
  std::int64_t RecordCount = 0;
  viewer::FieldBuffer FieldBuffer;
  std::int64_t CurrentLineLength = 0;
  std::int64_t PreviousLineLength = 0;
  std::int64_t RecordNumber = 0;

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
  std::int64_t SearchCount = 0;
};

class Viewer {
 private:
  // Declared first: the names below refer to them.
  RecordCursor cursor_;
  ViewerState state_;
  ViewerWindow& window_;

 public:
  explicit Viewer(ViewerWindow& window, const ViewerState& start = {})
      : state_(start), window_(window) {}
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Start-up and close. FormCreate opens the data file at `data_path`; when
  // it cannot, it shows "novark2.csv File Open Error" and returns false, and
  // the program ends with status 1 without showing its window. `where`
  // (Shift-JIS), when given, follows the message on lines of its own: where
  // the program looked for the file. RecordCount
  // counts the record lines as the searches read them (a line too long for
  // LineBuffer is still one record). A file that holds records without the
  // end mark after them is read all the same, and the user is told once:
  // "データファイルが完全ではありません(終了マークがありません)".
  bool FormCreate(const std::string& data_path, std::string_view where = {});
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
  // When the data file has changed since the record shown was read (rewritten
  // in place, or a new file renamed over its name) and that record is no
  // longer the same line RecordNumber, a step shows
  // "データファイルが変更されました\n再検索してください", empties the record
  // panel, disables Previous and Next and waits for a new search; Back to
  // first match searches again. RecordCount is counted again whenever the
  // file has changed. A read of the data file that fails during a search or
  // a step is shown the same way, with its reason:
  // "データファイルの読み込みエラー (<reason>)\n再検索してください"; nothing
  // read after it is shown as an answer.
  void Button2Click();
  void Button3Click();
  void Button4Click();

  // Record parsing and display, of a line given as text: the lengths are
  // those of the text (CurrentLineLength its length + 1).
  void ShowRecord(const char* line);
  std::int32_t ParseRecordFields(const char* line);

  // Reading search. Blanks and control bytes at the end of the text are no
  // part of the second term. FindByReading compares the second term only
  // when second_field is the field right after search_field (the pairs of
  // items 0 and 1); otherwise a two-term input searches its first term alone.
  // A line without the field never matches on an earlier line's value. When
  // no line matches as typed, one more pass reads the input as people type
  // it today (Hepburn romaji, hiragana, "〒100-0001"; typed_input.h) before
  // the miss is shown.
  void SplitSearchTerms(std::string_view text);
  std::int64_t FindByReading(std::int32_t search_field, std::int32_t second_field);

  // Kanji search within a prefecture. A successful seek leaves the file at the
  // start of the prefecture's first record, which the listing then includes.
  // A seek without a selected item, or with a name longer than 127 bytes,
  // finds nothing. A listing that does not follow a seek directly (Enter
  // again, after a reading search, or after the data file changed) seeks
  // again first and clears Memo1, so it always lists from the prefecture's
  // start. An empty term counts as absent; without any term nothing is
  // listed.
  void SeekPrefecture();
  std::int64_t ListByKanji();

  // The record the panel shows, for what the window offers beyond the
  // controls above (the record panel's menu): its line as it was read,
  // without the line end (a line too long for LineBuffer as far as it was
  // read), and its record number. nullopt while the panel shows no record:
  // at start, after a reading search that found nothing, and after the data
  // file changed under the record shown. A kanji search leaves the panel as
  // it was.
  struct PanelRecord {
    std::string_view line;
    std::int64_t record = 0;
  };
  std::optional<PanelRecord> RecordOnPanel() const;

  // Business offices. A reading search on the postal code that finds no
  // record, for a whole 7-digit code (typed as any postal code is), asks the
  // window for the office of that code (ViewerWindow::FindOffice). When
  // there is one, the record panel shows it in place of a record (the code,
  // prefecture and municipality, the office's name where the town stands,
  // its town and street part where the record position stands), says
  // "事業所の郵便番号です" (with how many offices share the code, when more
  // than one) in a box instead of the miss, and leaves Previous, Next and
  // Back to first match disabled: an office is no line of the data file to
  // step from. A shorter code, or a code of a record, is searched as ever.
  // OfficeOnPanel is the office's code (7 digits) while the panel shows one,
  // and nullopt once it shows a record or nothing; RecordOnPanel is nullopt
  // while it shows an office.
  std::optional<std::string> OfficeOnPanel() const;

  // --- The state, under its names, to read -------------------------------
  const RecordCursor& DataFile = cursor_;
  const char (&LineBuffer)[kLineBufferSize] = cursor_.line_buffer();
  const std::int64_t& RecordCount = state_.RecordCount;
  const viewer::FieldBuffer& FieldBuffer = state_.FieldBuffer;
  const std::int64_t& CurrentLineLength = state_.CurrentLineLength;
  const std::int64_t& PreviousLineLength = state_.PreviousLineLength;
  const std::int64_t& RecordNumber = state_.RecordNumber;
  const char (&FirstTerm)[kTermSize] = state_.FirstTerm;
  const char (&SecondTerm)[kTermSize] = state_.SecondTerm;
  const std::int32_t& FirstTermLength = state_.FirstTermLength;
  const std::int32_t& SecondTermLength = state_.SecondTermLength;
  const std::uint8_t& TwoTerms = state_.TwoTerms;
  const char (&FirstFieldCopy)[kFieldCopySize] = state_.FirstFieldCopy;
  const char (&SecondFieldCopy)[kFieldCopySize] = state_.SecondFieldCopy;
  const std::int32_t& SearchField = state_.SearchField;
  const std::int32_t& SecondField = state_.SecondField;
  const char (&PrefectureName)[kFieldCopySize] = state_.PrefectureName;
  const std::int32_t& PrefectureNameLength = state_.PrefectureNameLength;
  const std::uint8_t& ReadingMode = state_.ReadingMode;
  const std::int64_t& SearchCount = state_.SearchCount;

 private:
  // Shows the record the cursor stands on: ShowRecord's parse and display,
  // with the lengths the line takes on disk.
  void ShowCursorRecord();
  // The record in FieldBuffer, at RecordNumber, on Label6 to Label10; `line`
  // is the line it was parsed from.
  void ShowOnPanel(const char* line);
  // Empties the record panel (Label6 to Label10).
  void ClearRecordPanel();
  // Catches the cursor up with a change of the data file, and RecordCount
  // with it. False when the record shown is gone.
  bool CatchUp();
  // The record shown is gone from the file: says so and waits for a search.
  void ReportFileChanged();
  // When a read of the data file failed since the last report (the cursor's
  // status), says so with the system's reason, empties the record panel,
  // disables Previous and Next, and returns true: whatever the search or step
  // answered may be short of the truth, and is not shown.
  bool ReportReadFailure();
  // Previous and Next may step: the file is caught up with and the record
  // shown still stands; otherwise the change is reported, or (no browse
  // position yet) Edit1 gets the focus, and the step does nothing.
  bool ReadyToStep();

  // The line on the panel (RecordOnPanel), without its line end.
  char panel_line_[kLineBufferSize] = {};
  std::size_t panel_line_length_ = 0;
  std::int64_t panel_record_ = 0;
  bool panel_shown_ = false;
  std::string office_code_;  // the office on the panel; empty for none

  // After a postal-code search that found no record: shows the office of the
  // code typed, when the window knows one; true when it did.
  bool ShowOffice(const ReadingQuery& query);
};

}  // namespace novark::viewer
