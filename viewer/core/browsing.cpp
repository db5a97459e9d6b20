// Previous, Next and Back to first match.
//
// Next reads on; Previous steps back to the start of the line before the one
// shown with one relative seek, by the bytes the shown line took on disk plus
// the back-link of that line and its line end. Both need a browse position:
// before the first reading search and after a kanji search they only give
// Edit1 the focus. After a search that found nothing the position is before
// line 1, so Next shows line 1 and Previous shows nothing.
#include "viewer/core/sjis_bytes.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

constexpr int kAreaCodeDigits = 5;

// Length of the text once blanks and control bytes at both ends are left out.
int TrimmedLength(const char* text) {
  const char* begin = text;
  const char* end = text + std::char_traits<char>::length(text);
  while (begin < end && IsBlankOrControl(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && IsBlankOrControl(static_cast<unsigned char>(end[-1]))) --end;
  return static_cast<int>(end - begin);
}

}  // namespace

void Viewer::Button2Click() {
  if (browse_position_ == BrowsePosition::kNone) {
    window_.SetFocus(Control::kEdit1);
    return;
  }
  window_.SetBusyCursor(true);
  if (RecordNumber < 2) {
    window_.SetEnabled(Control::kButton2, false);
    if (browse_position_ == BrowsePosition::kOnRecord) ShowRecord(LineBuffer);
  } else {
    --RecordNumber;
    // A line read from inside its area code is short by the digits missed;
    // they are added back so the step still lands on a line start.
    const int missed_digits = kAreaCodeDigits - TrimmedLength(FieldBuffer.AreaCodeText);
    DataFile.Seek(-(static_cast<std::int64_t>(CurrentLineLength) + PreviousLineLength +
                    missed_digits));
    ReadRecordLine();
    ShowRecord(LineBuffer);
  }
  window_.SetBusyCursor(false);
  window_.SetEnabled(Control::kButton3, true);
  window_.SetFocus(Control::kEdit1);
}

void Viewer::Button3Click() {
  if (browse_position_ == BrowsePosition::kNone) {
    window_.SetFocus(Control::kEdit1);
    return;
  }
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
