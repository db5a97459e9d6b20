// What a finished conversion leaves beside the record file besides it, for
// novarkgen (through its session: converter_session.h, RunFollowUp) and
// novark-cli convert alike:
//
//   NOVARK2.date         the list's date (format/list_date.h), written for
//                        every finished run; removed when the date is not
//                        known or cannot be written, so that no other list's
//                        date stays beside the new file (a date that cannot
//                        be written is said, as a report is below).
//   NOVARK2-changes.txt  the change report (change_report.h) between the
//                        record file the run replaced and the new one,
//                        UTF-8, replaced by each run that replaced a record
//                        file; removed by a run that replaced none (no file
//                        at the name, or one that is no record file, such as
//                        an empty one), as it would speak of another file.
//
// RunStarting, before the run, opens what stands at the record file's name:
// that file stays readable, whatever the run's rename does to the name, and is
// compared with the new one when the run has finished. Both are walked where
// they differ (CompareListTexts): a month's changes cost a small part of the
// run. Each file is written whole or not at all (a temporary file renamed,
// as the record file is: converter/core/output_file.h).
//
// A report that cannot be made says so (RunFollowUp::Result::problem, with
// the system's reason) and leaves no report at the name: a read of either
// record file that fails or finds it changed, a report that cannot be
// written. The record file itself is never touched here.
#pragma once

#include <string>

#include "address/change_report.h"
#include "common/file_io.h"
#include "converter/core/converter_session.h"
#include "format/list_date.h"

namespace novark::address {

class RecordFileChanges final : public converter::RunFollowUp {
 public:
  void RunStarting(const std::string& record_file) override;
  Result RunFinished(const std::string& input_name, const format::ListDate& list_date) override;

  // Whether the last RunFinished compared two record files, and what it
  // counted.
  bool compared() const { return compared_; }
  const ChangeCounts& counts() const { return counts_; }

 private:
  std::string record_file_;
  File previous_;  // the record file to be replaced; not open when none
  format::ListDate previous_date_;
  bool compared_ = false;
  ChangeCounts counts_;
};

}  // namespace novark::address
