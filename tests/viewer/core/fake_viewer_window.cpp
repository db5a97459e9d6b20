#include "tests/viewer/core/fake_viewer_window.h"

#include "viewer/core/prefecture_table.h"

namespace novark::testing {

void FakeViewerWindow::SelectPrefecture(int index) {
  combo_items.assign(viewer::PrefectureTable().begin(), viewer::PrefectureTable().end());
  SetComboItemIndex(index);
}

std::string FakeViewerWindow::Name(Control c) {
  static const char* const kNames[] = {
      "Form1",   "Label1",  "Label2",       "Label3",       "Label4",       "Label5",
      "Label6",  "Label7",  "Label8",       "Label9",       "Label10",      "Label11",
      "Label12", "Label13", "Label14",      "Label15",      "Edit1",        "ComboBox1",
      "RadioButton1", "RadioButton2", "RadioButton3", "Panel1", "Memo1",    "Button1",
      "Button2", "Button3", "Button4",      "Button5"};
  return kNames[static_cast<int>(c)];
}

}  // namespace novark::testing
