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
// window manager (FormClose runs once). Messages go through ShowMessageBox.
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <string_view>

#include "viewer/core/viewer.h"
#include "viewer/core/viewer_window.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace novark::viewer {

class ComboBox;
class EditBox;

class TForm1 : public QWidget, public ViewerWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // FormCreate on the data file at `data_path`.
  bool Create(const std::string& data_path);
  Viewer& viewer() { return viewer_; }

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

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void ConnectEvents();
  QWidget* Widget(Control control) const;
  // Runs a handler of the Viewer. An exception that escapes it is shown with
  // its text and ends the program (status 0), as at start-up.
  template <typename Handler>
  void Raise(Handler handler);
  void ComboItemPicked(int index);
  // Qt text for a Shift-JIS text that may have come from ComboBox1's field.
  QString ComboText(std::string_view sjis_text) const;

  Viewer viewer_{*this};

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
  QFrame* Panel1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

  bool activated_ = false;
  bool closed_ = false;
  bool busy_ = false;
  // ComboBox1's selection as the viewer sees it: the user typing in the
  // field deselects the item (ItemIndex -1) though Qt keeps it current.
  bool combo_typed_ = false;
  int combo_selected_ = -1;
};

}  // namespace novark::viewer
