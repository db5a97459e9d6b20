// FormCreate, FormClose and Button1Click: the data file's life, and the
// window's start state.
#include <string>
#include <utility>

#include "common/sjis.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {

bool Viewer::FormCreate(const std::string& data_path, std::string_view where) {
  if (!cursor_.Open(data_path)) {
    std::string message = sjis::FromUtf8(texts::kDataFileOpenError);
    if (!where.empty()) message.append("\n").append(where);
    window_.ShowMessage(message);
    return false;
  }

  const std::pair<Control, std::string_view> captions[] = {
      {Control::kForm1, texts::kFormCaption},
      {Control::kRadioButton1, texts::kRadioButton1Caption},
      {Control::kRadioButton2, texts::kRadioButton2Caption},
      {Control::kRadioButton3, texts::kRadioButton3Caption},
      {Control::kLabel1, texts::kLabel1Reading},
      {Control::kLabel11, texts::kLabel11Romaji},
      {Control::kLabel14, texts::kLabel14Caption},
      {Control::kLabel15, texts::kLabel15Caption},
      {Control::kLabel13, ""},
      {Control::kLabel2, texts::kLabel2Caption},
      {Control::kLabel3, texts::kLabel3Caption},
      {Control::kLabel4, texts::kLabel4Caption},
      {Control::kLabel5, texts::kLabel5Caption},
      {Control::kLabel6, ""},
      {Control::kLabel7, ""},
      {Control::kLabel8, ""},
      {Control::kLabel9, ""},
      {Control::kLabel10, ""},
      {Control::kLabel12, ""},
      {Control::kButton1, texts::kButton1Caption},
      {Control::kButton2, texts::kButton2Caption},
      {Control::kButton3, texts::kButton3Caption},
      {Control::kButton4, texts::kButton4Caption},
      {Control::kButton5, texts::kButton5Caption},
  };
  for (const auto& [control, text] : captions) window_.SetCaption(control, sjis::FromUtf8(text));

  // Shown at start: everything but the note on the voiced sa-row and the
  // browsing buttons. Memo1 covers the record panel.
  for (Control hidden :
       {Control::kLabel15, Control::kButton2, Control::kButton3, Control::kButton4}) {
    window_.SetVisible(hidden, false);
  }
  for (Control shown : {Control::kRadioButton1, Control::kRadioButton2, Control::kRadioButton3,
                        Control::kLabel1, Control::kLabel11, Control::kLabel14, Control::kLabel13,
                        Control::kButton1, Control::kButton5, Control::kComboBox1, Control::kEdit1,
                        Control::kPanel1, Control::kMemo1}) {
    window_.SetVisible(shown, true);
  }
  window_.SetText(Control::kEdit1, "");
  window_.Clear(Control::kMemo1);

  state_.SearchField = 0;
  state_.RecordCount = 0;
  // One record per line as the searches read them (a line too long for the
  // line buffer is still one record).
  state_.RecordCount = cursor_.CountRecords();
  window_.Clear(Control::kComboBox1);
  // A read that failed here makes the count short and the end mark unseen:
  // said as what it is, not as a file cut short.
  if (!ReportReadFailure() && !cursor_.complete()) {
    window_.ShowMessage(sjis::FromUtf8(texts::kDataFileIncomplete));
  }
  return true;
}

void Viewer::FormClose() {
  cursor_.Close();
}

void Viewer::Button1Click() {
  window_.Close();
}

}  // namespace novark::viewer
