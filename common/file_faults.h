// Faults put into the file layer (file_io.h) from outside, to see what a
// failure of each system call does to the programs.
//
// Before every system call it makes, the layer asks the faults installed, if
// any: when Fail returns true, the call is not made and fails with the errno
// given, exactly as a failure of the system would: EINTR is made again, as an
// interrupted call is; a close is still made, so no descriptor is left open,
// and only reported as failed. Tests install a
// layer that fails the Nth call and run a conversion or a search for every N
// (tests/support/failing_file_calls.h). The programs never install any; no
// header of theirs includes this one.
#pragma once

#include "common/file_status.h"

namespace novark {

class FileFaults {
 public:
  virtual ~FileFaults() = default;
  // Whether the call about to be made fails, and with which errno.
  virtual bool Fail(FileCall call, int* sys_error) = 0;
};

// Installs `faults` (nullptr: none) and returns what was installed before.
FileFaults* InstallFileFaults(FileFaults* faults);

}  // namespace novark
