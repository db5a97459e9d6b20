// Previous, Next and Back to first match.
//
// Next reads on; Previous steps back to the start of the line before the one
// shown with one relative seek, by the bytes the shown line took on disk and
// the back-link of that line with its line end. Where the back-link does not
// lead to the start of that line, the start is looked for instead. Both need
// a browse position: before the first reading search and after a kanji
// search they only give Edit1 the focus. After a search that found nothing
// the position is before line 1, so Next shows line 1 and Previous shows
// nothing.
//
// Before a step, a data file that changed since the record shown was read is
// caught up with (CheckDataFile); a step never goes on from a record that is
// no longer where it was read.
#include <algorithm>
#include <climits>
#include <cstring>

#include "common/sjis.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {

bool Viewer::CheckDataFile() {
  DataFile.Refresh();
  if (DataFile.generation() == known_generation_) return true;
  // Where the record shown was read, before the count moves the position
  // (and a shorter file would move it back to its end).
  const std::int64_t here = DataFile.Tell();
  DataFile.Rewind();
  RecordCount =
      static_cast<std::int32_t>(std::min<std::int64_t>(DataFile.CountRecordLines(), INT_MAX));
  known_generation_ = DataFile.generation();
  seek_fresh_ = false;
  if (browse_position_ == BrowsePosition::kOnRecord) {
    return ShownLineStandsThere(here - last_read_.on_disk);
  }
  DataFile.Seek(here - DataFile.Tell());
  return true;
}

bool Viewer::ShownLineStandsThere(std::int64_t start) {
  if (last_read_.stored == 0 || start < 0) return false;
  // It must still be line RecordNumber: as many lines before it as before.
  DataFile.Rewind();
  char line[kLineBufferSize];
  std::int32_t before = 0;
  while (DataFile.Tell() < start) {
    if (before >= RecordNumber - 1) return false;
    const std::string_view whole = DataFile.PeekLine(kLineReadLimit - 1);
    if (!whole.empty()) {
      DataFile.Skip(whole.size());
    } else if (DataFile.ReadRecordLine(line, kLineReadLimit).stored == 0) {
      return false;
    }
    ++before;
  }
  if (DataFile.Tell() != start || before != RecordNumber - 1) return false;
  const RecordLineExtent now = DataFile.ReadRecordLine(line, kLineReadLimit);
  return now.stored == last_read_.stored && now.on_disk == last_read_.on_disk &&
         now.cut == last_read_.cut && std::memcmp(line, LineBuffer, now.stored) == 0 &&
         std::strcmp(now.last_field, last_read_.last_field) == 0;
}

void Viewer::ReportFileChanged() {
  window_.ShowMessage(sjis::FromUtf8(texts::kDataFileChanged));
  DataFile.Rewind();
  RecordNumber = 0;
  browse_position_ = BrowsePosition::kNone;
  for (Control label : {Control::kLabel6, Control::kLabel7, Control::kLabel8, Control::kLabel9,
                        Control::kLabel10}) {
    window_.SetCaption(label, "");
  }
  // Back to first match stays as it was: it searches the file anew.
  window_.SetEnabled(Control::kButton2, false);
  window_.SetEnabled(Control::kButton3, false);
  window_.SetFocus(Control::kEdit1);
}

bool Viewer::StepBack() {
  const std::int64_t here = DataFile.Tell();
  const std::int64_t line_start = here - last_read_.on_disk;
  if (last_read_.stored == 0 || line_start <= 0) return false;
  // The back-link is right when the line it leads to starts a line and ends
  // where the line shown starts.
  const std::int64_t by_back_link = line_start - PreviousLineLength;
  if (by_back_link >= 0 && by_back_link < line_start) {
    DataFile.Seek(by_back_link - here);
    if (DataFile.AtLineStart() && ReadRecordLine() && DataFile.Tell() == line_start) return true;
  }
  DataFile.Seek(DataFile.StartOfLineBefore(line_start) - DataFile.Tell());
  if (ReadRecordLine() && DataFile.Tell() == line_start) return true;
  // Nothing readable before it: read the line shown again, as it was.
  DataFile.Seek(line_start - DataFile.Tell());
  ReadRecordLine();
  return false;
}

bool Viewer::ReadyToStep() {
  if (!CheckDataFile()) {
    ReportFileChanged();
    return false;
  }
  if (browse_position_ == BrowsePosition::kNone) {
    window_.SetFocus(Control::kEdit1);
    return false;
  }
  return true;
}

void Viewer::Button2Click() {
  if (!ReadyToStep()) return;
  window_.SetBusyCursor(true);
  if (RecordNumber < 2) {
    window_.SetEnabled(Control::kButton2, false);
    if (browse_position_ == BrowsePosition::kOnRecord) ShowRecord(LineBuffer);
  } else if (StepBack()) {
    --RecordNumber;
    ShowRecord(LineBuffer);
  } else {
    window_.SetEnabled(Control::kButton2, false);
  }
  window_.SetBusyCursor(false);
  window_.SetEnabled(Control::kButton3, true);
  window_.SetFocus(Control::kEdit1);
}

void Viewer::Button3Click() {
  if (!ReadyToStep()) return;
  window_.SetEnabled(Control::kButton2, true);
  if (RecordNumber < RecordCount && ReadRecordLine()) {
    ++RecordNumber;
    browse_position_ = BrowsePosition::kOnRecord;
    ShowRecord(LineBuffer);
  } else {
    window_.SetEnabled(Control::kButton3, false);
  }
  window_.SetFocus(Control::kEdit1);
}

void Viewer::Button4Click() {
  window_.SetBusyCursor(true);
  FindByReading(SearchField, SecondField);
  window_.SetBusyCursor(false);
  window_.SetEnabled(Control::kButton3, true);
  window_.SetFocus(Control::kEdit1);
}

}  // namespace novark::viewer
