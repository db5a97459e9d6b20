#include "converter/core/converter_session.h"

#include "common/sjis.h"
#include "converter/core/input_file.h"
#include "converter/core/input_path.h"
#include "converter/core/texts.h"

namespace novark::converter {

void Converter::FormCreate(ConverterWindow& window) {
  window.SetExecuteEnabled(false);
  CreatedOutput check = CheckRecordFile(output_name_, {});
  output_usable_ = check.problem == OutputProblem::kNone;
  if (!output_usable_) window.ShowMessage(sjis::FromUtf8(OutputMessage(check.problem)));
}

void Converter::Edit1KeyDown(ConverterWindow& window, int key) {
  if (key != kEnterKey) return;
  InputFileName = ExpandInputPath(window.InputNameText());
  InputFile.Close();  // a later Enter replaces the stream
  OpenedInput input = OpenInput(InputFileName);
  if (!input.accepted()) {
    window.SetExecuteEnabled(false);
    window.ShowMessage(sjis::FromUtf8(RefusalMessage(input)));
    return;
  }
  if (output_usable_ &&
      CheckRecordFile(output_name_, input.identity).problem == OutputProblem::kIsInput) {
    window.SetExecuteEnabled(false);
    window.ShowMessage(sjis::FromUtf8(texts::kInputIsOutput));
    return;
  }
  InputFile = TextReader(std::move(input.source));
  input_identity_ = input.identity;
  window.SetExecuteEnabled(CanRun());
  // Every edition but the plain Shift-JIS list is named once, here.
  if (std::string_view notice = InputMessage(input.kind); !notice.empty()) {
    window.ShowMessage(sjis::FromUtf8(notice));
  }
}

void Converter::Button1Click(ConverterWindow& window) {
  if (!CanRun()) {
    window.SetExecuteEnabled(false);
    return;
  }
  CreatedOutput output = CreateRecordFile(output_name_, input_identity_);
  if (!output.sink) {
    InputFile.Close();
    window.SetExecuteEnabled(false);
    window.ShowMessage(sjis::FromUtf8(OutputMessage(output.problem)));
    return;
  }
  OutputFile = TextWriter(std::move(output.sink));
  last_outcome_ = ConvertFile(InputFile, OutputFile, window);
  window.SetExecuteEnabled(false);  // both streams are closed now
}

}  // namespace novark::converter
