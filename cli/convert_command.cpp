// novark-cli convert: the converter's run without its window (its form is
// declared below, kConvertCommand).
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
// ("書き込みエラ－=610番目 (File too large)"); with --json, one JSON object on
// stdout instead (Report below). The exit status is 0 only for a completed
// run.
//
// The business-office list (JIGYOSYO.CSV, jigyosyo.zip) is converted into
// the business record file NOVARKJ.CSV in OUTPUT's folder instead
// (converter_session.h), its towns romanized from the record file OUTPUT
// (address/office_towns.h); the status line says how many offices have no
// romaji, and --json adds "towns_missing". No date or change report follows.
//
// A finished run leaves the list's date and, when it replaced a record file,
// the change report beside the record file, as novarkgen does
// (address/record_file_changes.h); the change line ("前回との違い: 追加 N,
// 削除 N, 変更 N") follows the count. A report that could not be made is told
// on stderr; the run is still the completed one it was.
#include <unistd.h>
#include <algorithm>

#include <cstdio>
#include <string>
#include <vector>

#include "address/office_towns.h"
#include "address/record_file_changes.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "common/file_status.h"
#include "common/sjis.h"
#include "converter/core/convert.h"
#include "converter/core/input_file.h"
#include "converter/core/output_file.h"
#include "converter/core/text_stream.h"
#include "converter/core/texts.h"
#include "format/office_format.h"
#include "format/record_format.h"

namespace novark::cli {

int RunConvert(const Invocation& parsed);

namespace {

// clang-format off
constexpr Form kForms[] = {
    {"[--json] [INPUT [OUTPUT]]",
     "KEN_ALL.CSV (既定) をローマ字レコードファイル NOVARK2.CSV (既定) に変換する。"
     "JIGYOSYO.CSV は同じフォルダの事業所ファイル NOVARKJ.CSV に変換する"},
};
constexpr Argument kArguments[] = {
    {"INPUT",  "KEN_ALL.CSV, ken_all.zip, UTF-8版か JIGYOSYO.CSV, jigyosyo.zip (既定: KEN_ALL.CSV)"},
    {"OUTPUT", "書き出すレコードファイル (既定: NOVARK2.CSV)"},
};
// clang-format on

}  // namespace

const Command kConvertCommand = {"convert", kForms, {}, kArguments, RunConvert};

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

std::string WithoutTrailingLineFeeds(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// A message box's text as terminal lines.
void PrintMessage(std::FILE* out, const std::string& prefix, const std::string& text) {
  std::fprintf(out, "%s%s\n", prefix.c_str(), WithoutTrailingLineFeeds(text).c_str());
}

// The outcome as the user asked for it. On a terminal: the notice before the
// run and the report of a completed run on stdout, a failure on stderr after
// "novark-cli: FILE: ". With --json: nothing until the end, then one object on
// stdout, whatever the outcome:
//   {"input":…, "output":…, "result":"completed", "records":N,
//    "changes":{"added":N, "removed":N, "changed":N}, "message":…}
//   {"input":…, "output":…, "result":"failed", "file":…, "message":…}
// "message" is the lines the terminal would show (without the file name),
// joined by line feeds; "file" is the file the failure is about; "changes"
// is there when the run replaced a record file and compared the two.
class Report {
 public:
  Report(bool json, const std::string& input, const std::string& output) : json_(json) {
    object_["input"] = input;
    object_["output"] = output;
  }

  // The file a business-office run writes, in place of the record file.
  void SetOutput(const std::string& output) { object_["output"] = output; }
  // Of a business-office run: the offices without romaji.
  void SetTownsMissing(std::int64_t count) { object_["towns_missing"] = count; }

  void Notice(const std::string& text) {
    if (json_) {
      lines_.push_back(WithoutTrailingLineFeeds(text));
      return;
    }
    PrintMessage(stdout, "", text);
    std::fflush(stdout);
  }

  // Returns 1, the status of a failure.
  int Failed(const std::string& file, const std::vector<std::string>& messages) {
    if (!json_) {
      for (const std::string& message : messages) {
        PrintMessage(stderr, "novark-cli: " + file + ": ", message);
      }
      return 1;
    }
    object_["result"] = "failed";
    object_["file"] = file;
    Print(messages);
    return 1;
  }

  // Returns 0, the status of a completed run.
  int Completed(std::int64_t records, const address::RecordFileChanges& changes,
                const std::vector<std::string>& messages) {
    if (!json_) {
      for (const std::string& message : messages) PrintMessage(stdout, "", message);
      return 0;
    }
    object_["result"] = "completed";
    object_["records"] = records;
    if (changes.compared()) {
      object_["changes"] = {{"added", changes.counts().added},
                            {"removed", changes.counts().removed},
                            {"changed", changes.counts().changed}};
    }
    Print(messages);
    return 0;
  }

 private:
  void Print(const std::vector<std::string>& messages) {
    std::string joined;
    for (const std::string& line : lines_) joined += line + "\n";
    for (const std::string& message : messages) joined += WithoutTrailingLineFeeds(message) + "\n";
    object_["message"] = WithoutTrailingLineFeeds(joined);
    std::printf("%s\n", JsonLine(object_).c_str());
  }

  bool json_;
  nlohmann::ordered_json object_;
  std::vector<std::string> lines_;  // notices before the run
};

// The business-office list: NOVARKJ.CSV beside the record file `output`,
// its towns found in that record file; nothing follows the run.
int ConvertOffices(Report& report, const std::string& input, const std::string& output,
                   converter::OpenedInput& opened) {
  const std::string target = format::OfficeFileBeside(output);
  report.SetOutput(target);
  converter::CreatedOutput created = converter::CreateRecordFile(target, opened.identity);
  if (!created.sink) {
    const std::string text = WithReason(converter::OutputMessage(created.problem), created.status);
    bool is_input = created.problem == converter::OutputProblem::kIsInput;
    return report.Failed(is_input ? input : target, {text});
  }
  report.Notice(std::string(converter::InputMessage(opened.kind)));
  converter::TextReader reader(std::move(opened.source));
  converter::TextWriter writer(std::move(created.sink));
  TerminalWindow window(opened.size, false);
  address::RecordFileOfficeTowns towns;
  towns.Prepare(output);
  const converter::ConversionOutcome outcome =
      converter::ConvertOfficeFile(reader, writer, window, towns);
  const bool output_failed = outcome.result == ConversionResult::kWriteError ||
                             outcome.result == ConversionResult::kEndMarkError ||
                             outcome.result == ConversionResult::kCloseError;
  if (outcome.result != ConversionResult::kCompleted) {
    return report.Failed(output_failed ? target : input, window.messages());
  }
  std::vector<std::string> report_lines = window.messages();
  report_lines.push_back(window.status());
  report.SetTownsMissing(outcome.towns_missing);
  return report.Completed(outcome.records, {}, report_lines);
}

}  // namespace

int RunConvert(const Invocation& parsed) {
  const Args& args = parsed.positional();
  const std::string input = args.size() > 0 ? args[0] : format::kDefaultInputFileName;
  const std::string output = args.size() > 1 ? args[1] : format::kOutputFileName;
  Report report(parsed.json(), input, output);

  converter::OpenedInput opened = converter::OpenInput(input);
  std::string_view message = converter::InputMessage(opened.kind);
  if (!opened.accepted()) {
    return report.Failed(input, {WithReason(message, opened.status)});
  }
  if (converter::IsOfficeList(opened.kind)) return ConvertOffices(report, input, output, opened);
  converter::CreatedOutput created = converter::CreateRecordFile(output, opened.identity);
  if (!created.sink) {
    const std::string text = WithReason(converter::OutputMessage(created.problem), created.status);
    bool is_input = created.problem == converter::OutputProblem::kIsInput;
    return report.Failed(is_input ? input : output, {text});
  }
  if (!message.empty()) report.Notice(std::string(message));
  bool large = opened.size > (1 << 20);

  converter::TextReader reader(std::move(opened.source));
  converter::TextWriter writer(std::move(created.sink));
  TerminalWindow window(opened.size, large && isatty(STDERR_FILENO));
  address::RecordFileChanges changes;
  changes.RunStarting(output);
  converter::ConversionOutcome outcome = converter::ConvertFile(reader, writer, window);
  window.ClearProgress();

  bool ok = outcome.result == ConversionResult::kCompleted;
  bool output_failed = outcome.result == ConversionResult::kWriteError ||
                       outcome.result == ConversionResult::kEndMarkError ||
                       outcome.result == ConversionResult::kCloseError;
  if (!ok) return report.Failed(output_failed ? output : input, window.messages());
  const converter::RunFollowUp::Result after = changes.RunFinished(input, opened.list_date);
  std::vector<std::string> report_lines = window.messages();
  report_lines.push_back(window.status());
  if (!after.changes_line.empty()) report_lines.push_back(after.changes_line);
  // Each thing not kept beside the record file on a line of its own.
  for (std::size_t at = 0; at < after.problem.size();) {
    const std::size_t end = std::min(after.problem.find('\n', at), after.problem.size());
    PrintMessage(stderr, "novark-cli: " + output + ": ", after.problem.substr(at, end - at));
    at = end + 1;
  }
  return report.Completed(outcome.records, changes, report_lines);
}

}  // namespace novark::cli
