// Previous, Next and Back to first match: the cursor steps, the window shows
// where it stands.
//
// Before a step, a data file that changed since the record shown was read is
// caught up with; a step never goes on from a record that is no longer where
// it was read, and never shows what it read after a read of the file failed.
#include "common/file_status.h"
#include "common/sjis.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {

bool Viewer::CatchUp() {
  const bool stands = cursor_.CatchUp();
  state_.RecordCount = cursor_.record_count();
  return stands;
}

void Viewer::ReportFileChanged() {
  window_.ShowMessage(sjis::FromUtf8(texts::kDataFileChanged));
  state_.RecordNumber = 0;
  ClearRecordPanel();
  // Back to first match stays as it was: it searches the file anew.
  window_.SetEnabled(Control::kButton2, false);
  window_.SetEnabled(Control::kButton3, false);
  window_.SetFocus(Control::kEdit1);
}

bool Viewer::ReportReadFailure() {
  const Status& failure = cursor_.status();
  if (failure.ok()) return false;
  window_.ShowMessage(sjis::FromUtf8(WithReason(texts::kDataFileReadError, failure)));
  cursor_.ClearStatus();
  state_.RecordNumber = 0;
  ClearRecordPanel();
  window_.SetEnabled(Control::kButton2, false);
  window_.SetEnabled(Control::kButton3, false);
  window_.SetFocus(Control::kEdit1);
  return true;
}

bool Viewer::ReadyToStep() {
  if (!office_code_.empty()) {  // an office is no line to step from (Up, Down in Edit1)
    window_.SetFocus(Control::kEdit1);
    return false;
  }
  const bool stands = CatchUp();
  if (ReportReadFailure()) return false;
  if (!stands) {
    ReportFileChanged();
    return false;
  }
  const RecordCursor::Where where = cursor_.where();
  if (where != RecordCursor::Where::kOnRecord && where != RecordCursor::Where::kBeforeFirst) {
    window_.SetFocus(Control::kEdit1);
    return false;
  }
  return true;
}

void Viewer::Button2Click() {
  if (!ReadyToStep()) return;
  window_.SetBusyCursor(true);
  const bool stepped = cursor_.Previous();
  if (ReportReadFailure()) {
    window_.SetBusyCursor(false);
    return;
  }
  if (stepped) {
    ShowCursorRecord();
  } else {
    window_.SetEnabled(Control::kButton2, false);
    // At line 1 the record is shown again; before it there is none.
    if (cursor_.where() == RecordCursor::Where::kOnRecord && cursor_.record() < 2) {
      ShowCursorRecord();
    }
  }
  window_.SetBusyCursor(false);
  window_.SetEnabled(Control::kButton3, true);
  window_.SetFocus(Control::kEdit1);
}

void Viewer::Button3Click() {
  if (!ReadyToStep()) return;
  const bool stepped = cursor_.Next();
  if (ReportReadFailure()) return;
  window_.SetEnabled(Control::kButton2, true);
  if (stepped) {
    ShowCursorRecord();
  } else {
    window_.SetEnabled(Control::kButton3, false);
  }
  window_.SetFocus(Control::kEdit1);
}

void Viewer::Button4Click() {
  window_.SetBusyCursor(true);
  FindByReading(state_.SearchField, state_.SecondField);
  window_.SetBusyCursor(false);
  window_.SetEnabled(Control::kButton3, true);
  window_.SetFocus(Control::kEdit1);
}

}  // namespace novark::viewer
