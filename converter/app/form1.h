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
//                   other keys reach only the edit box. The box then shows
//                   the name as the converter reads it (CleanInputName: a
//                   pasted name without its quotes, blanks or file:// ).
//   参照… (Browse)  a file chooser for the input, starting in the folder of
//                   the name in the box, else the working folder when the
//                   name is there, else the Downloads folder; the file chosen
//                   goes into the box and is opened as by Enter.
//   a file dropped  on the window or the box: the same as a file chosen.
//   Button1 click   Button1Click: the conversion run, with the wait cursor.
//                   Enter on the focused button clicks it, as Space does.
//                   During the run the window is repainted and may be
//                   closed (at each progress call, the user's input left
//                   out); closed, it stops the run, whose new file is given
//                   up, and the program ends.
//
// Below the status line, Hint tells the next step (hints.h) for the state the
// converter reports (ShowState): how to make 実行 available while it is not,
// and that 実行 starts the run while it is. After a finished run that
// replaced a record file, Changes shows the change line right under the count
// ("前回との違い: 追加 N, 削除 N, 変更 N") and the hint takes the one line
// below it, until the state changes again. The form gives its converter the
// follow-up that writes the list's date and the change report
// (address/record_file_changes.h).
//
// Under Label3 the form shows its working folder (where NOVARK2.CSV goes and a
// bare name is looked for), its middle elided when long, whole in its
// tooltip. A message about a file names the file with its folder on a line
// of its own.
//
// Messages reach the form as Shift-JIS and are shown through the message box
// of qt-support. The labels grow to their captions, so no text is clipped; a
// status text too wide to start at Label1's place moves left to fit.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "address/office_towns.h"
#include "address/record_file_changes.h"
#include "converter/core/converter_session.h"
#include "qt-support/busy_cursor.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace novark::converter {

class TForm1 : public QWidget, public ConverterWindow {
  Q_OBJECT

 public:
  // folder_problem (UTF-8): why the folder to work in could not be entered
  // (Converter::SetFolderProblem); empty when the program works where it was
  // started or entered its folder.
  explicit TForm1(QWidget* parent = nullptr, std::string folder_problem = {});
  ~TForm1() override;

  // The window operations of the converter's handlers and of the run.
  void SetBusyCursor(bool busy) override;
  void ShowMessage(std::string_view sjis_text) override;
  void SetStatusText(std::string_view sjis_text) override;
  void SetExecuteEnabled(bool enabled) override;
  std::string InputNameText() override;
  void ShowFileMessage(std::string_view sjis_text, const std::string& path) override;
  void ShowState(ConverterState state) override;
  void ShowProgress(std::int64_t lines, std::uint64_t bytes) override;
  bool StopRequested() override { return stop_requested_; }
  void ShowChanges(std::string_view sjis_text) override;

  // The controls, named as on the form (each also its objectName).
  QLabel* Label1;
  QPushButton* Button1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  QLabel* Hint;         // the next step (hints.h), below the status line
  QLabel* Folder;       // the working folder
  QPushButton* Browse;  // 参照…
  QLabel* Changes;      // the change line after a finished run, under the count

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private slots:
  void Button1Click();

 private:
  void Edit1KeyDown(int key);
  void BrowseClick();
  // The file at `path` goes into Edit1 and is opened as by Enter.
  void OpenNamed(const QString& path);

  address::RecordFileChanges changes_;
  address::RecordFileOfficeTowns office_towns_;
  Converter converter_;
  qt_support::BusyCursor busy_;
  bool running_ = false;         // within Button1Click
  bool stop_requested_ = false;  // closed while running
};

}  // namespace novark::converter
