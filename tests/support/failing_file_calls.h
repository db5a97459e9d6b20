// A file layer that fails its Nth system call, for as long as the object
// lives: the seam of common/file_faults.h, as the fault-injection sweeps use
// it. With N = 0 it fails nothing and only counts, which gives the number of
// calls a clean run makes; a sweep then runs once for every N up to it.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "common/file_faults.h"
#include "common/file_status.h"

namespace novark::testing {

class FailingFileCalls final : public FileFaults {
 public:
  explicit FailingFileCalls(long fail_at, int sys_error = EIO)
      : fail_at_(fail_at), sys_error_(sys_error), previous_(InstallFileFaults(this)) {}
  ~FailingFileCalls() override { InstallFileFaults(previous_); }
  FailingFileCalls(const FailingFileCalls&) = delete;
  FailingFileCalls& operator=(const FailingFileCalls&) = delete;

  bool Fail(FileCall call, int* sys_error) override {
    calls_.push_back(call);
    if (static_cast<long>(calls_.size()) != fail_at_) return false;
    *sys_error = sys_error_;
    return true;
  }

  // The calls made so far, in order, the failed one included.
  const std::vector<FileCall>& calls() const { return calls_; }
  // Whether the call to fail has been made, and which call it was.
  bool failed() const { return fail_at_ > 0 && static_cast<long>(calls_.size()) >= fail_at_; }
  FileCall failed_call() const { return failed() ? calls_[fail_at_ - 1] : FileCall::kNone; }
  // "N: fsync", for a test's failure message.
  std::string Describe() const {
    return std::to_string(fail_at_) + ": " + std::string(FileCallName(failed_call()));
  }

 private:
  long fail_at_;
  int sys_error_;
  FileFaults* previous_;
  std::vector<FileCall> calls_;
};

}  // namespace novark::testing
