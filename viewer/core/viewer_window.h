// The viewer's window as its logic sees it: the operations the logic may use
// and nothing else. The Qt form implements it; the tests implement it with a
// fake that records what was done.
//
// All texts are Shift-JIS bytes. The implementation raises the window's events
// by calling the Viewer's handlers, when and in the order the form would:
//   - SetText(Edit1, t) with a t different from the current text raises
//     Edit1 OnChange (Viewer::Edit1Change) before it returns, with
//     IsEdit1Modified() false; setting the same text raises nothing.
//   - The user's changes to Edit1 raise OnChange with IsEdit1Modified() true.
//   - The user picking a ComboBox1 item raises OnClick, then OnChange; typing
//     in its field raises OnChange alone; opening its list raises OnDropDown
//     before the list shows. SetComboItemIndex and Clear raise nothing.
//   - A radio button raises OnClick only when it was not already selected.
//   - Form1 OnActivate once, when the window is first shown.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace novark::viewer {

// clang-format off
enum class Control {
  kForm1,
  kLabel1, kLabel2, kLabel3, kLabel4, kLabel5, kLabel6, kLabel7, kLabel8,
  kLabel9, kLabel10, kLabel11, kLabel12, kLabel13, kLabel14, kLabel15,
  kEdit1,
  kComboBox1,
  kRadioButton1, kRadioButton2, kRadioButton3,
  kPanel1,
  kMemo1,
  kButton1, kButton2, kButton3, kButton4, kButton5,
};
// clang-format on

class ViewerWindow {
 public:
  virtual ~ViewerWindow() = default;

  // Caption of Form1, a label, a button or a radio button; "\n" breaks lines.
  virtual void SetCaption(Control control, std::string_view text) = 0;
  // Text of Edit1 or ComboBox1's field.
  virtual std::string GetText(Control control) = 0;
  virtual void SetText(Control control, std::string_view text) = 0;
  virtual void SetVisible(Control control, bool visible) = 0;
  // Button2, Button3 or Button4.
  virtual void SetEnabled(Control control, bool enabled) = 0;
  // RadioButton1 to RadioButton3.
  virtual bool IsChecked(Control control) = 0;
  // ComboBox1 (all items and the text) or Memo1 (all lines).
  virtual void Clear(Control control) = 0;

  // ComboBox1's items.
  virtual void AddComboItem(std::string_view text) = 0;
  // Index of the first item equal to text ignoring ASCII letter case, or -1.
  virtual int IndexOfComboItem(std::string_view text) = 0;
  // Text of item i; empty for -1 or any index out of range.
  virtual std::string ComboItemText(int index) = 0;
  virtual int ComboItemIndex() = 0;
  virtual void SetComboItemIndex(int index) = 0;

  // Edit1.Modified: the user changed the text since the program last set it.
  virtual bool IsEdit1Modified() = 0;
  // Edit1.SetFocus.
  virtual void SetFocus(Control control) = 0;

  // Memo1.
  virtual void AddMemoLine(std::string_view text) = 0;
  virtual void CopyMemoSelection() = 0;

  // Form1.Close: FormClose runs and the program ends.
  virtual void Close() = 0;
  // Screen.Cursor: crHourGlass (true) or crDefault (false).
  virtual void SetBusyCursor(bool busy) = 0;
  // A modal message box; returns when the user has closed it.
  virtual void ShowMessage(std::string_view text) = 0;

  // A business office's own postal code, as the window finds it beside the
  // data file (the core reads no other file): what the record panel shows of
  // the first office of `code` (7 digits), texts Shift-JIS, and how many
  // offices share the code. nullopt when the code is no office's, which is
  // all a window that reads no business file knows.
  struct Office {
    std::string prefecture, city, name, street;
    std::size_t count = 1;
  };
  virtual std::optional<Office> FindOffice(std::string_view /*code*/) { return std::nullopt; }
};

// Virtual-key codes the viewer reacts to; the Qt form maps its keys to them.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyUp = 0x26;
inline constexpr int kKeyDown = 0x28;

}  // namespace novark::viewer
