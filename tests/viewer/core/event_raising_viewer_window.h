// A ViewerWindow for tests that raises the window's events the way the form
// does: Edit1 OnChange when the program sets a different text, OnClick then
// OnChange for a picked combo item, OnChange alone for typing in the combo
// field, and Edit1's modified flag as typing sets it. It keeps captions,
// the memo and messages in UTF-8, combo items and field texts in Shift-JIS,
// and logs the operations whose order the search modes rest on. The plain
// recording fake is FakeViewerWindow (fake_viewer_window.h).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "common/sjis_bytes.h"
#include "viewer/core/viewer.h"
#include "viewer/core/viewer_window.h"

namespace novark::testing {

using viewer::Control;

inline const char* EventRaisingWindowControlName(Control c) {
  switch (c) {
    case Control::kComboBox1:
      return "ComboBox1";
    case Control::kEdit1:
      return "Edit1";
    case Control::kMemo1:
      return "Memo1";
    default:
      return "other";
  }
}

class EventRaisingViewerWindow final : public viewer::ViewerWindow {
 public:
  viewer::Viewer* viewer = nullptr;

  // --- What the program did -------------------------------------------
  std::map<Control, std::string> captions;  // UTF-8
  std::map<Control, bool> visible;
  std::map<Control, bool> enabled;
  Control checked = Control::kRadioButton3;
  std::vector<std::string> items;  // Shift-JIS
  int item_index = -1;
  std::string combo_text;  // Shift-JIS
  std::string edit_text;   // Shift-JIS
  bool modified = false;
  Control focus = Control::kForm1;
  std::vector<std::string> memo;  // UTF-8
  int memo_clears = 0;
  std::string memo_selection;  // UTF-8
  std::string clipboard;
  std::vector<std::string> messages;  // UTF-8
  std::vector<std::string> log;       // operations in order

  // --- ViewerWindow ----------------------------------------------------
  void SetCaption(Control c, std::string_view text) override { captions[c] = sjis::ToUtf8(text); }
  std::string GetText(Control c) override { return c == Control::kEdit1 ? edit_text : combo_text; }
  void SetText(Control c, std::string_view text) override {
    log.push_back(std::string("SetText(") + EventRaisingWindowControlName(c) + ")");
    if (c == Control::kComboBox1) {
      combo_text = text;
      return;
    }
    if (edit_text == text) return;
    edit_text = text;
    modified = false;
    viewer->Edit1Change();
  }
  void SetVisible(Control c, bool v) override { visible[c] = v; }
  void SetEnabled(Control c, bool e) override { enabled[c] = e; }
  bool IsChecked(Control c) override { return checked == c; }
  void Clear(Control c) override {
    log.push_back(std::string("Clear(") + EventRaisingWindowControlName(c) + ")");
    if (c == Control::kMemo1) {
      memo.clear();
      ++memo_clears;
    } else {
      items.clear();
      item_index = -1;
      combo_text.clear();
    }
  }
  void AddComboItem(std::string_view text) override {
    log.push_back("AddComboItem");
    items.emplace_back(text);
  }
  int IndexOfComboItem(std::string_view text) override {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (EqualIgnoringCase(items[i], text)) return static_cast<int>(i);
    return -1;
  }
  std::string ComboItemText(int i) override {
    return i >= 0 && i < static_cast<int>(items.size()) ? items[i] : std::string();
  }
  int ComboItemIndex() override { return item_index; }
  void SetComboItemIndex(int i) override {
    log.push_back("SetComboItemIndex(" + std::to_string(i) + ")");
    item_index = i;
    combo_text = ComboItemText(i);
  }
  bool IsEdit1Modified() override { return modified; }
  void SetFocus(Control c) override {
    log.push_back(std::string("SetFocus(") + EventRaisingWindowControlName(c) + ")");
    focus = c;
  }
  void AddMemoLine(std::string_view text) override { memo.push_back(sjis::ToUtf8(text)); }
  void CopyMemoSelection() override { clipboard = memo_selection; }
  void Close() override { log.push_back("Close"); }
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view text) override { messages.push_back(sjis::ToUtf8(text)); }

  // --- What the user does ----------------------------------------------
  void SelectRadio(Control radio) {
    if (checked == radio) return;
    checked = radio;
    if (radio == Control::kRadioButton1) viewer->RadioButton1Click();
    if (radio == Control::kRadioButton2) viewer->RadioButton2Click();
    if (radio == Control::kRadioButton3) viewer->RadioButton3Click();
  }
  void PickItem(int i) {
    item_index = i;
    combo_text = ComboItemText(i);
    viewer->ComboBox1Click();
    viewer->ComboBox1Change();
  }
  void TypeInCombo(std::string_view utf8) {
    combo_text = sjis::FromUtf8(utf8);
    item_index = -1;
    viewer->ComboBox1Change();
  }
  // Types the text into Edit1 one character at a time (Shift-JIS characters
  // of one or two bytes), with OnChange after each.
  void Type(std::string_view utf8) {
    const std::string bytes = sjis::FromUtf8(utf8);
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char lead = static_cast<unsigned char>(bytes[i]);
      const std::size_t n = ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) ? 2 : 1;
      edit_text += bytes.substr(i, n);
      i += n;
      modified = true;
      viewer->Edit1Change();
    }
  }
  void Press(int key) { viewer->Edit1KeyDown(key); }

  std::string Caption(Control c) { return captions[c]; }
};

}  // namespace novark::testing
