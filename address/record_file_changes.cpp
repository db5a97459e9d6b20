#include "address/record_file_changes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

#include "address/list_file.h"
#include "address/list_text.h"
#include "common/file_status.h"
#include "converter/core/output_file.h"
#include "converter/core/texts.h"

namespace novark::address {
namespace {

namespace texts = converter::texts;

// Writes `text` whole at `path`, or leaves nothing there (what stood at the
// name is removed). Returns why it failed, empty when written.
std::string WriteWhole(const std::string& path, std::string_view text) {
  converter::CreatedOutput created = converter::CreateRecordFile(path, {});
  if (!created.sink) {
    // A pipe or a device at the name is refused without a call that failed.
    return created.status.ok() ? std::string(texts::kOutputNotRegularFile)
                               : created.status.Reason();
  }
  std::size_t written = 0;
  Status status = created.sink->Write(text.data(), text.size(), &written);
  if (status.ok()) {
    status = created.sink->Close();
  } else {
    created.sink->Discard();
  }
  if (status.ok()) return {};
  (void)RemoveFile(path);
  return status.Reason();
}

// Removes a file beside the record file that would speak of another one; a
// file that is not there is what was wanted.
void RemoveStale(const std::string& path) {
  struct stat st {};
  if (LstatPath(path, &st).ok() && S_ISREG(st.st_mode)) (void)RemoveFile(path);
}

}  // namespace

void RecordFileChanges::RunStarting(const std::string& record_file) {
  record_file_ = record_file;
  previous_ = OpenRecordFile(record_file);
  previous_date_ = previous_.is_open() ? format::ReadListDate(record_file) : format::ListDate{};
  compared_ = false;
  counts_ = {};
}

RecordFileChanges::Result RecordFileChanges::RunFinished(const std::string& input_name,
                                                         const format::ListDate& list_date) {
  Result result;
  File previous = std::move(previous_);
  compared_ = false;
  counts_ = {};

  // The date first: it belongs to the new file whatever the report does.
  File current;
  struct stat st {};
  const Status opened = File::Open(record_file_, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0, &current);
  const bool regular = opened.ok() && current.Stat(&st).ok() && S_ISREG(st.st_mode);
  const std::string date_path = format::ListDatePath(record_file_);
  if (!regular || !list_date.known()) {
    RemoveStale(date_path);
  } else if (std::string why = WriteWhole(
                 date_path,
                 format::ListDateFileText(list_date, static_cast<std::uint64_t>(st.st_size)));
             !why.empty()) {
    RemoveStale(date_path);
    result.problem = std::string(texts::kListDateNotWritten) + date_path + " (" + why + ")";
  }

  const std::string report_path = format::ChangeReportPath(record_file_);
  if (!previous.is_open()) {
    RemoveStale(report_path);
    return result;
  }
  ListText old_text = ListText::OfFile(previous);
  ListText new_text = ListText::OfFile(current);
  Status failed = !opened.ok() ? opened : Status();
  ListComparison comparison;
  if (failed.ok() && regular) {
    comparison = CompareListTexts(old_text, new_text);
    if (old_text.failed()) failed = old_text.status();
    if (new_text.failed()) failed = new_text.status();
  }
  if (!failed.ok() || !regular || old_text.Changed() || new_text.Changed()) {
    RemoveStale(report_path);
    if (!result.problem.empty()) result.problem += "\n";
    result.problem += WithReason(texts::kChangesNotCompared, failed);
    return result;
  }
  const std::string report =
      ChangeReportText(comparison.report, comparison.old_areas, comparison.new_areas,
                       {record_file_, format::JapaneseDate(previous_date_)},
                       {input_name, format::JapaneseDate(list_date)});
  if (std::string why = WriteWhole(report_path, report); !why.empty()) {
    RemoveStale(report_path);
    if (!result.problem.empty()) result.problem += "\n";
    result.problem += std::string(texts::kChangesNotWritten) + report_path + " (" + why + ")";
  }
  compared_ = true;
  counts_ = comparison.report.totals;
  result.changes_line = std::string(texts::kChangesPrefix) + ChangeCountsText(counts_);
  return result;
}

}  // namespace novark::address
