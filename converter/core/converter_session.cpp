#include "converter/core/converter_session.h"

#include "common/sjis.h"
#include "converter/core/input_file.h"
#include "converter/core/input_path.h"
#include "converter/core/texts.h"
#include "format/office_format.h"

namespace novark::converter {
namespace {

// The status line's words for the edition Enter opened; empty for the plain
// Shift-JIS list.
std::string_view EditionStatus(InputKind kind) {
  switch (kind) {
    case InputKind::kShiftJisZip:
      return texts::kStatusShiftJisZip;
    case InputKind::kUtf8List:
      return texts::kStatusUtf8;
    case InputKind::kUtf8Zip:
      return texts::kStatusUtf8Zip;
    case InputKind::kBusinessOfficeList:
      return texts::kStatusOffices;
    case InputKind::kBusinessOfficeZip:
      return texts::kStatusOfficesZip;
    default:
      return {};
  }
}

}  // namespace

std::string Converter::RunOutput() const {
  return office_run_ ? format::OfficeFileBeside(output_name_) : output_name_;
}

void Converter::SetState(ConverterWindow& window, ConverterState state) {
  state_ = state;
  window.ShowState(state);
}

void Converter::FormCreate(ConverterWindow& window) {
  window.SetExecuteEnabled(false);
  if (!folder_problem_.empty()) {
    output_usable_ = false;
    window.ShowMessage(sjis::FromUtf8(folder_problem_));
    SetState(window, ConverterState::kOutputUnavailable);
    return;
  }
  CreatedOutput check = CheckRecordFile(output_name_, {});
  output_usable_ = check.problem == OutputProblem::kNone;
  if (!output_usable_) {
    window.ShowFileMessage(sjis::FromUtf8(WithReason(OutputMessage(check.problem), check.status)),
                           output_name_);
  }
  SetState(window,
           output_usable_ ? ConverterState::kNeedsInput : ConverterState::kOutputUnavailable);
}

void Converter::Edit1KeyDown(ConverterWindow& window, int key) {
  if (key != kEnterKey) return;
  window.SetStatusText("");  // what it said belongs to the input before
  InputFileName = ExpandInputPath(CleanInputName(window.InputNameText()));
  InputFile.Close();  // a later Enter replaces the stream
  OpenedInput input = OpenInput(InputFileName);
  // Without an output no name can make a run possible: that stays the state.
  const ConverterState refused =
      output_usable_ ? ConverterState::kNameRefused : ConverterState::kOutputUnavailable;
  if (!input.accepted()) {
    window.SetExecuteEnabled(false);
    window.ShowFileMessage(sjis::FromUtf8(RefusalMessage(input)), InputFileName);
    SetState(window, refused);
    return;
  }
  office_run_ = IsOfficeList(input.kind);
  if (output_usable_ &&
      CheckRecordFile(RunOutput(), input.identity).problem == OutputProblem::kIsInput) {
    window.SetExecuteEnabled(false);
    window.ShowFileMessage(sjis::FromUtf8(texts::kInputIsOutput), InputFileName);
    SetState(window, refused);
    return;
  }
  InputFile = TextReader(std::move(input.source));
  input_identity_ = input.identity;
  list_date_ = input.list_date;
  window.SetExecuteEnabled(CanRun());
  // Every edition but the plain Shift-JIS list is named on the status line.
  window.SetStatusText(sjis::FromUtf8(EditionStatus(input.kind)));
  SetState(window, CanRun() ? ConverterState::kReady : ConverterState::kOutputUnavailable);
}

void Converter::Button1Click(ConverterWindow& window) {
  if (!CanRun()) {
    window.SetExecuteEnabled(false);
    return;
  }
  const std::string target = RunOutput();
  CreatedOutput output = CreateRecordFile(target, input_identity_);
  if (!output.sink) {
    InputFile.Close();
    window.SetExecuteEnabled(false);
    window.ShowFileMessage(sjis::FromUtf8(WithReason(OutputMessage(output.problem), output.status)),
                           target);
    SetState(window, ConverterState::kOutputUnavailable);
    return;
  }
  OutputFile = TextWriter(std::move(output.sink));
  window.SetExecuteEnabled(false);  // no second run while this one runs
  SetState(window, ConverterState::kRunning);
  if (office_run_) {
    NoOfficeTowns none;
    OfficeTowns& towns = office_towns_ != nullptr ? *office_towns_ : none;
    window.SetBusyCursor(true);
    towns.Prepare(output_name_);
    last_outcome_ = ConvertOfficeFile(InputFile, OutputFile, window, towns);
    SetState(window, last_outcome_.result == ConversionResult::kCompleted
                         ? ConverterState::kFinished
                         : ConverterState::kFailed);
    return;
  }
  if (follow_up_ != nullptr) follow_up_->RunStarting(output_name_);
  last_outcome_ = ConvertFile(InputFile, OutputFile, window);
  // Both streams are closed now: Execute waits for the next Enter.
  if (last_outcome_.result != ConversionResult::kCompleted) {
    SetState(window, ConverterState::kFailed);
    return;
  }
  RunFollowUp::Result after;
  if (follow_up_ != nullptr) {
    window.SetBusyCursor(true);
    after = follow_up_->RunFinished(InputFileName, list_date_);
    window.SetBusyCursor(false);
  }
  SetState(window, ConverterState::kFinished);
  if (!after.changes_line.empty()) window.ShowChanges(sjis::FromUtf8(after.changes_line));
  if (!after.problem.empty()) window.ShowMessage(sjis::FromUtf8(after.problem));
}

}  // namespace novark::converter
