// The converter program's state and the handlers of its window, without the
// window: the Qt form forwards its events here and implements ConverterWindow.
//
//   FormCreate    Execute disabled; checks that the record file can be
//                 written in its folder (output_file.h), touching nothing. If
//                 it cannot: "指定フアイルがオ－プンできません\n" (with the
//                 system's reason, or what stands at the name), and the
//                 program goes on without an output: Execute never enables.
//                 The same when the program could not enter the folder it was
//                 to work in (SetFolderProblem): that message instead.
//   Edit1KeyDown  On Enter (13) only: empties the status line, opens the file
//                 named in the edit box as the input (closing one opened
//                 before; the name cleaned of what pasting brings along and
//                 "~/" expanded, input_path.h) and enables Execute when a run
//                 can start; if it does not open:
//                 "指定ファイルが見つかりません" and no input afterwards.
//                 The file is recognised as it opens (input_file.h): a file
//                 that is not a list (a folder,
//                 a binary file, other UTF-8 text, a ZIP archive without the
//                 list) is refused with a message that says what it is, and
//                 leaves no input; a ZIP archive or the UTF-8 edition is
//                 opened and named on the status line (texts::kStatus…).
//                 The plain Shift-JIS KEN_ALL.CSV opens without a word. The
//                 record file itself (the same file by any name) is refused:
//                 "指定ファイルは出力ファイルと同じファイルです…".
//                 The business-office list (JIGYOSYO.CSV, jigyosyo.zip)
//                 opens as well, named on the status line: its run writes
//                 the business record file NOVARKJ.CSV beside the record
//                 file instead (ConvertOfficeFile, with the towns found in
//                 that record file), under the same checks, and is followed
//                 by nothing else; the record file itself is not touched.
//   Button1Click  Creates the new record file beside the old one (the same
//                 checks again, with their messages) and runs ConvertFile,
//                 which closes both streams and replaces the record file
//                 only when the run has finished. Enter and Execute again
//                 start another run. A finished run is followed up
//                 (RunFollowUp, when one is set): the list's date and the
//                 change report are written beside the record file, and the
//                 change line ("前回との違い: 追加 N, 削除 N, 変更 N") is
//                 shown under the count (ShowChanges) once the state is
//                 kFinished, then any problem of the follow-up in a message.
//
// Execute is enabled exactly while an input is open and the record file can
// be written, so it can never start a run without them. A message about a
// file (the input refused, the record file that cannot be written) goes to
// ShowFileMessage with the file's path, so that the window can name it.
//
// The session also says where it stands (ConverterState), through
// ShowState whenever that changes, so that the window can tell the user the
// next step without reading the messages:
//
//   kNeedsInput         no input open yet (at start, once the output checked)
//   kNameRefused        the last Enter opened nothing (not found, not the
//                       list, the record file itself)
//   kOutputUnavailable  the record file cannot be written (at start, or when
//                       Execute could not create it); at start this lasts,
//                       as no input can make a run possible
//   kReady              an input is open and the record file can be written:
//                       Execute is enabled in this state and only in it
//   kRunning            Execute was clicked; the run's messages come now
//   kFinished           the run completed; Enter opens an input again
//   kFailed             the run failed; the record file is as it was
#pragma once

#include <string>
#include <string_view>

#include "converter/core/convert.h"
#include "converter/core/output_file.h"
#include "converter/core/text_stream.h"
#include "format/list_date.h"
#include "format/record_format.h"

namespace novark::converter {

enum class ConverterState {
  kNeedsInput,
  kNameRefused,
  kOutputUnavailable,
  kReady,
  kRunning,
  kFinished,
  kFailed,
};

class ConverterWindow : public ConversionWindow {
 public:
  // The change line under the count after a finished run that replaced a
  // record file (Shift-JIS); gone again once the state leaves kFinished.
  virtual void ShowChanges(std::string_view /*text*/) {}
  // The session's state has changed (or FormCreate set the first one).
  virtual void ShowState(ConverterState state) = 0;
  // Button1.Enabled.
  virtual void SetExecuteEnabled(bool enabled) = 0;
  // Edit1.Text, as a file-system path (UTF-8 on Linux), unchanged.
  virtual std::string InputNameText() = 0;
  // A message about the file at `path` (as the session uses it: relative to
  // the working folder unless absolute). A window that names no files shows
  // the message alone.
  virtual void ShowFileMessage(std::string_view text, const std::string& /*path*/) {
    ShowMessage(text);
  }
};

// What a finished run leaves beside the record file besides it: the list's
// date and the change report against the file it replaced. The core says
// when; the work is done above it (address/record_file_changes.h), which
// reads lists. Texts are UTF-8.
class RunFollowUp {
 public:
  virtual ~RunFollowUp() = default;
  // The new record file is about to be written: what stands at
  // `record_file` now is what a finished run will replace.
  virtual void RunStarting(const std::string& record_file) = 0;
  struct Result {
    std::string changes_line;  // empty when there was nothing to compare with
    std::string problem;       // what could not be done, for a message; else empty
  };
  // The run has finished and replaced the record file; `input_name` is the
  // input as the user named it, `list_date` its list's date.
  virtual Result RunFinished(const std::string& input_name, const format::ListDate& list_date) = 0;
};

inline constexpr int kEnterKey = 13;

class Converter {
 public:
  explicit Converter(std::string output_name = format::kOutputFileName)
      : output_name_(std::move(output_name)) {}

  // Before FormCreate: the folder the record file was to be written in could
  // not be entered (novarkgen --user-folder); `message` (UTF-8) says why.
  void SetFolderProblem(std::string message) { folder_problem_ = std::move(message); }

  void FormCreate(ConverterWindow& window);
  void Edit1KeyDown(ConverterWindow& window, int key);
  void Button1Click(ConverterWindow& window);
  // What follows a finished run; none by default. Not owned.
  void SetFollowUp(RunFollowUp* follow_up) { follow_up_ = follow_up; }
  // What romanizes the towns of a business-office run; none by default (the
  // offices are written without romaji). Not owned.
  void SetOfficeTowns(OfficeTowns* towns) { office_towns_ = towns; }

  bool CanRun() const { return InputFile.is_open() && output_usable_; }
  ConverterState state() const { return state_; }
  const ConversionOutcome& last_outcome() const { return last_outcome_; }

  std::string InputFileName;
  TextReader InputFile;
  TextWriter OutputFile;

 private:
  std::string output_name_;
  std::string folder_problem_;
  bool output_usable_ = false;
  FileSignature input_identity_;
  format::ListDate list_date_;  // of the input open
  RunFollowUp* follow_up_ = nullptr;
  OfficeTowns* office_towns_ = nullptr;
  bool office_run_ = false;  // the input open is the business-office list
  // The file the next run writes: the record file, or for the business-office
  // list the business record file beside it.
  std::string RunOutput() const;
  ConversionOutcome last_outcome_;
  ConverterState state_ = ConverterState::kNeedsInput;

  void SetState(ConverterWindow& window, ConverterState state);
};

}  // namespace novark::converter
