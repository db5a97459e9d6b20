// novark-cli convert [INPUT [OUTPUT]]: the converter's run without its window.
//
// The input is opened and recognised as the window's Enter does it
// (input_file.h), and the output checked (output_file.h: not the input, not a
// pipe or device, a folder where a file can be created) before anything is
// written: a refusal prints its message on stderr and exits with status 1.
// The record file is replaced only by a finished run; a failed one leaves it
// as it was. A ZIP archive or the UTF-8
// edition is named on stdout before the run; the plain Shift-JIS list is not.
// Messages go to stdout after a completed run and to stderr after a failed
// one, in UTF-8, each failure with the system's reason where it has one
// ("書き込みエラ－=610番目 (File too large)"); the exit status is 0 only for a
// completed run.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "common/file_status.h"
#include "common/sjis.h"
#include "converter/core/convert.h"
#include "converter/core/input_file.h"
#include "converter/core/output_file.h"
#include "converter/core/text_stream.h"
#include "converter/core/texts.h"
#include "format/record_format.h"

namespace novark::cli {
namespace {

using converter::ConversionResult;

class TerminalWindow final : public converter::ConversionWindow {
 public:
  // total: the bytes the input will hand out, 0 when not known (then the
  // progress shows lines only); show: whether to show progress at all.
  TerminalWindow(std::uint64_t total, bool show) : input_size_(total), show_progress_(show) {}

  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view text) override { messages_.push_back(sjis::ToUtf8(text)); }
  void SetStatusText(std::string_view text) override { status_ = sjis::ToUtf8(text); }
  void ShowProgress(std::int64_t lines, std::uint64_t bytes) override {
    if (!show_progress_) return;
    if (input_size_ > 0) {
      int percent = static_cast<int>(bytes * 100 / input_size_);
      std::fprintf(stderr, "\r変換中... %lld行 (%d%%)", static_cast<long long>(lines), percent);
    } else {
      std::fprintf(stderr, "\r変換中... %lld行", static_cast<long long>(lines));
    }
    progress_shown_ = true;
  }

  void ClearProgress() {
    if (progress_shown_) std::fputs("\r\033[K", stderr);
  }
  const std::vector<std::string>& messages() const { return messages_; }
  const std::string& status() const { return status_; }

 private:
  std::uint64_t input_size_;
  bool show_progress_;
  bool progress_shown_ = false;
  std::vector<std::string> messages_;
  std::string status_;
};

// A message box's text as terminal lines, without the trailing line feed.
void PrintMessage(std::FILE* out, const std::string& prefix, std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  std::fprintf(out, "%s%s\n", prefix.c_str(), text.c_str());
}

}  // namespace

int RunConvert(const Args& args) {
  if (args.size() > 2) {
    std::fputs("使い方: novark-cli convert [INPUT [OUTPUT]]\n", stderr);
    return 2;
  }
  const std::string input = args.size() > 0 ? args[0] : format::kDefaultInputFileName;
  const std::string output = args.size() > 1 ? args[1] : format::kOutputFileName;

  converter::OpenedInput opened = converter::OpenInput(input);
  std::string_view message = converter::InputMessage(opened.kind);
  if (!opened.accepted()) {
    PrintMessage(stderr, "novark-cli: " + input + ": ", WithReason(message, opened.status));
    return 1;
  }
  converter::CreatedOutput created = converter::CreateRecordFile(output, opened.identity);
  if (!created.sink) {
    const std::string text = WithReason(converter::OutputMessage(created.problem), created.status);
    bool is_input = created.problem == converter::OutputProblem::kIsInput;
    PrintMessage(stderr, "novark-cli: " + (is_input ? input : output) + ": ", text);
    return 1;
  }
  if (!message.empty()) PrintMessage(stdout, "", std::string(message));
  std::fflush(stdout);
  bool large = opened.size > (1 << 20);

  converter::TextReader reader(std::move(opened.source));
  converter::TextWriter writer(std::move(created.sink));
  TerminalWindow window(opened.size, large && isatty(STDERR_FILENO));
  converter::ConversionOutcome outcome = converter::ConvertFile(reader, writer, window);
  window.ClearProgress();

  bool ok = outcome.result == ConversionResult::kCompleted;
  std::FILE* out = ok ? stdout : stderr;
  bool output_failed = outcome.result == ConversionResult::kWriteError ||
                       outcome.result == ConversionResult::kEndMarkError ||
                       outcome.result == ConversionResult::kCloseError;
  std::string prefix = ok ? "" : "novark-cli: " + (output_failed ? output : input) + ": ";
  for (const std::string& message : window.messages()) PrintMessage(out, prefix, message);
  if (ok) std::printf("%s\n", window.status().c_str());
  return ok ? 0 : 1;
}

}  // namespace novark::cli
