// TForm1: novarkgen's one dialog window, and the Qt side of the converter.
//
// The form holds the program's state (a Converter) and is the ConverterWindow
// that the converter's handlers act on. It only turns Qt's events into those
// handlers and carries out their window operations:
//
//   construction    builds the form and its controls, then runs FormCreate,
//                   which checks that NOVARK2.CSV can be written in the
//                   working directory (and leaves it as it is); a box shown
//                   here comes before the window.
//   Enter in Edit1  (Return or keypad Enter, any modifiers) Edit1KeyDown(13);
//                   other keys reach only the edit box.
//   Button1 click   Button1Click: the conversion run, with the wait cursor.
//                   Enter on the focused button clicks it, as Space does.
//
// Below the status line, Hint tells the next step (hints.h) for the state the
// converter reports (ShowState): how to make 実行 available while it is not,
// and that 実行 starts the run while it is.
//
// Messages reach the form as Shift-JIS and are shown through the message box
// of qt-support. The labels grow to their captions, so no text is clipped.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "converter/core/converter_session.h"
#include "qt-support/busy_cursor.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace novark::converter {

class TForm1 : public QWidget, public ConverterWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The window operations of the converter's handlers and of the run.
  void SetBusyCursor(bool busy) override;
  void ShowMessage(std::string_view sjis_text) override;
  void SetStatusText(std::string_view sjis_text) override;
  void SetExecuteEnabled(bool enabled) override;
  std::string InputNameText() override;
  void ShowState(ConverterState state) override;

  // The controls, named as on the form (each also its objectName).
  QLabel* Label1;
  QPushButton* Button1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  QLabel* Hint;  // the next step (hints.h), below the status line

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void Button1Click();

 private:
  void Edit1KeyDown(int key);

  Converter converter_;
  qt_support::BusyCursor busy_;
};

}  // namespace novark::converter
