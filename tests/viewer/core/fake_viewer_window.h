// A ViewerWindow for tests: it keeps what the viewer did to each control and
// logs every operation in order, and it raises Edit1's OnChange the way the
// window does when the program sets a different text.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/viewer.h"
#include "viewer/core/viewer_window.h"

namespace novark::testing {

using viewer::Control;

class FakeViewerWindow final : public viewer::ViewerWindow {
 public:
  // The viewer whose handlers the window's events run (Edit1 OnChange).
  void Attach(viewer::Viewer* viewer) { viewer_ = viewer; }

  void SetCaption(Control c, std::string_view text) override {
    captions[c] = std::string(text);
    Log("caption " + Name(c));
  }
  std::string GetText(Control c) override { return texts[c]; }
  void SetText(Control c, std::string_view text) override {
    bool changed = texts[c] != text;
    texts[c] = std::string(text);
    Log("text " + Name(c));
    if (changed && c == Control::kEdit1 && viewer_) viewer_->Edit1Change();
  }
  void SetVisible(Control c, bool visible) override {
    this->visible[c] = visible;
    Log((visible ? "show " : "hide ") + Name(c));
  }
  void SetEnabled(Control c, bool enabled) override {
    this->enabled[c] = enabled;
    Log((enabled ? "enable " : "disable ") + Name(c));
  }
  bool IsChecked(Control c) override { return checked == c; }
  void Clear(Control c) override {
    if (c == Control::kComboBox1) {
      combo_items.clear();
      texts[c].clear();
      combo_index = -1;
    }
    if (c == Control::kMemo1) memo_lines.clear();
    Log("clear " + Name(c));
  }
  void AddComboItem(std::string_view text) override { combo_items.emplace_back(text); }
  int IndexOfComboItem(std::string_view text) override {
    for (std::size_t i = 0; i < combo_items.size(); ++i) {
      if (combo_items[i] == text) return static_cast<int>(i);
    }
    return -1;
  }
  std::string ComboItemText(int i) override {
    return i >= 0 && static_cast<std::size_t>(i) < combo_items.size() ? combo_items[i] : "";
  }
  int ComboItemIndex() override { return combo_index; }
  void SetComboItemIndex(int i) override {
    combo_index = i;
    texts[Control::kComboBox1] = ComboItemText(i);
  }
  bool IsEdit1Modified() override { return false; }
  void SetFocus(Control c) override {
    focused = c;
    Log("focus " + Name(c));
  }
  void AddMemoLine(std::string_view text) override { memo_lines.emplace_back(text); }
  void CopyMemoSelection() override { Log("copy"); }
  void Close() override {
    ++close_calls;
    Log("close");
  }
  void SetBusyCursor(bool busy) override { Log(busy ? "busy" : "idle"); }
  void ShowMessage(std::string_view text) override {
    messages.emplace_back(text);
    Log("message");
  }

  // The kanji mode's prefecture list, with one item selected.
  void SelectPrefecture(int index);

  std::map<Control, std::string> captions;
  std::map<Control, std::string> texts;
  std::map<Control, bool> visible;
  std::map<Control, bool> enabled;
  std::vector<std::string> combo_items;
  int combo_index = -1;
  std::vector<std::string> memo_lines;
  std::vector<std::string> messages;
  std::vector<std::string> log;
  Control checked = Control::kRadioButton3;
  Control focused = Control::kForm1;
  int close_calls = 0;

 private:
  static std::string Name(Control c);
  void Log(std::string entry) { log.push_back(std::move(entry)); }

  viewer::Viewer* viewer_ = nullptr;
};

// A viewer on a fake window, its data file opened by FormCreate.
struct ViewerOnFile {
  explicit ViewerOnFile(const std::string& path, const viewer::ViewerState& start = {})
      : viewer(window, start) {
    window.Attach(&viewer);
    opened = viewer.FormCreate(path);
    window.log.clear();
  }
  // Chooses a search item as the user does: the mode's radio button, when
  // it is not selected yet, then the item in ComboBox1. What this did to the
  // window is left out of its log.
  void Choose(int item, bool romaji) {
    const Control radio = romaji ? Control::kRadioButton1 : Control::kRadioButton2;
    if (window.checked != radio) {
      window.checked = radio;
      romaji ? viewer.RadioButton1Click() : viewer.RadioButton2Click();
    }
    window.SetComboItemIndex(item);
    viewer.ComboBox1Click();
    window.log.clear();
  }
  FakeViewerWindow window;
  viewer::Viewer viewer;
  bool opened = false;
};

}  // namespace novark::testing
