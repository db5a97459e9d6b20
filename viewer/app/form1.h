// TForm1: the viewer's window on Qt Widgets, and the ViewerWindow its logic
// acts through.
//
// The form lays out its controls at fixed positions in a fixed 496 x 316
// client area and names each widget after its control ("Edit1", "Button2",
// "ComboBox1", ...). It holds no search logic: it turns its widgets' signals
// into the Viewer's handlers, in the order the viewer expects (see
// viewer/core/viewer_window.h), and converts text once, at this boundary:
// what Qt shows is Unicode, what the Viewer sees is Shift-JIS. Text typed that
// has no Shift-JIS form reaches the Viewer as 0xFF bytes and matches nothing.
//
// Life: construct, Create() (FormCreate: false when the data file did not
// open; its message has been shown and the form must not be shown), show()
// (FormActivate runs at the first showing), and close() by Button1 or the
// window manager (FormClose runs once). Messages go through the message box
// of qt-support; an exception that escapes a handler is shown with its text
// and ends the program (status 0), as at start-up.
//
// What the form adds for a desktop user, beyond the events the Viewer knows:
//   - Return and keypad Enter press the focused push button, as Space does.
//   - In the kanji mode ComboBox1 is a prefecture picker
//     (prefecture_picker.h): typing completes, Enter accepts, Up and Down
//     step; what it chooses reaches the Viewer as a pick (OnClick, OnChange)
//     that moves the focus to Edit1 only for Enter.
//   - A kanji listing shows its first line at the top of Memo1.
//   - Memo1 copies plain text only.
//   - A right click on the record panel offers to copy the address of the
//     record shown, or to write it in English with the rest of an address
//     (record_menu.h); so do Shift+F10 and the Menu key while the panel has
//     the focus, which it takes by Tab (after RadioButton2) or a click while
//     Memo1 does not cover it.
//   - Choosing a mode with the arrow keys on the radio buttons leaves the
//     focus where the mode's handler puts it (Edit1), as a click does.
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <string_view>

#include "qt-support/busy_cursor.h"
#include "viewer/core/viewer.h"
#include "viewer/core/viewer_window.h"

class QFrame;
class QLabel;
class QPoint;
class QPushButton;
class QRadioButton;

namespace novark::viewer {

class ComboBox;
class EditBox;
class MemoBox;
class RecordPanel;
class PrefecturePicker;
class RecordMenu;

class TForm1 : public QWidget, public ViewerWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // FormCreate on the data file at `data_path`; `where` (UTF-8) says where
  // the program looked, after the message when the file does not open.
  bool Create(const std::string& data_path, const QString& where = {});
  Viewer& viewer() { return viewer_; }
  // The date of the list the data file in use was made from, as read when it
  // was opened ("2026年6月5日", UTF-8); empty when not known.
  const std::string& ListDateText() const { return list_date_; }

  // --- ViewerWindow ------------------------------------------------------
  void SetCaption(Control control, std::string_view text) override;
  std::string GetText(Control control) override;
  void SetText(Control control, std::string_view text) override;
  void SetVisible(Control control, bool visible) override;
  void SetEnabled(Control control, bool enabled) override;
  bool IsChecked(Control control) override;
  void Clear(Control control) override;
  void AddComboItem(std::string_view text) override;
  int IndexOfComboItem(std::string_view text) override;
  std::string ComboItemText(int index) override;
  int ComboItemIndex() override;
  void SetComboItemIndex(int index) override;
  bool IsEdit1Modified() override;
  void SetFocus(Control control) override;
  void AddMemoLine(std::string_view text) override;
  void CopyMemoSelection() override;
  void Close() override;
  void SetBusyCursor(bool busy) override;
  void ShowMessage(std::string_view text) override;
  // The offices of NOVARKJ.CSV beside the data file (address/business_offices.h).
  std::optional<Office> FindOffice(std::string_view code) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void ConnectEvents();
  QWidget* Widget(Control control) const;
  // Runs a handler of the Viewer under the exception guard.
  template <typename Handler>
  void Raise(Handler handler);
  void ComboItemPicked(int index);

  bool KanjiMode() const;
  // The prefecture picker chose an item (prefecture_picker.h).
  void PrefectureChosen(int index, bool move_focus);
  // Scrolls Memo1 so that line `first` is the top line.
  void ShowListingFrom(int first);
  int MemoLineCount() const;
  // Qt text for a Shift-JIS text that may have come from ComboBox1's field.
  QString ComboText(std::string_view sjis_text) const;

  Viewer viewer_{*this};
  std::string data_path_;  // the data file Create opened

  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  std::array<QLabel*, 16> labels_{};  // Label1 to Label15 at their numbers
  ComboBox* ComboBox1 = nullptr;
  EditBox* Edit1 = nullptr;
  RecordPanel* Panel1 = nullptr;
  MemoBox* Memo1 = nullptr;
  RecordMenu* record_menu_ = nullptr;
  PrefecturePicker* picker_ = nullptr;

  std::string list_date_;
  bool activated_ = false;
  bool closed_ = false;
  qt_support::BusyCursor busy_;
  // While set, the Viewer's SetFocus(Edit1) leaves the focus where it is.
  bool hold_focus_ = false;
};

}  // namespace novark::viewer
