// The single-instance guard: one name marks a running copy of the program for
// as long as it runs.
//
// On Linux the mark is an exclusive flock on the lock file "<name>.lock" in a
// folder that only the user owns and can write:
//   - $XDG_RUNTIME_DIR, when it is set to an absolute path of a folder;
//   - otherwise /tmp/novark-<uid>, which the guard creates with mode 0700;
//   - but when that name in /tmp is taken by another user (anyone may make
//     it first) or is no folder, the user's own cache folder
//     $XDG_CACHE_HOME/novark (~/.cache/novark), made with mode 0700.
// Before use the folder is checked without following a symbolic link: it must
// be a folder owned by the user, with no permission for group or others; the
// lock file must be a regular file owned by the user. So another local user
// can neither hold the lock nor hand this user a lock file of theirs. The
// system drops the lock when the process ends in any way, so a copy that
// crashed never blocks a new one. The lock is not inherited by programs
// started from the holder.
//
//   kAcquired      this process now holds the guard until the InstanceGuard
//                  is destroyed.
//   kHeldElsewhere another process of this user holds it: this copy must end.
//   kRefused       the folder or the lock file fails the checks (another
//                  user's, a symbolic link, open to others); problem() says
//                  which and why. The program must not run.
//   kUnavailable   the folder cannot be made or the file not locked for any
//                  other reason (a read-only /tmp, no locks on the file
//                  system); the program runs without a guard.
#pragma once

#include <string>
#include <string_view>

#include "common/file_io.h"

namespace novark::viewer {

class InstanceGuard {
 public:
  enum class State { kAcquired, kHeldElsewhere, kRefused, kUnavailable };

  // Tries to take the guard `name` without waiting.
  explicit InstanceGuard(std::string_view name);
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  State state() const { return state_; }
  // For kRefused: one line naming the folder or file and what is wrong.
  const std::string& problem() const { return problem_; }

  // The folder that holds the lock in this environment (see above).
  static std::string Folder();
  // The lock file used for `name` in this environment.
  static std::string LockPath(std::string_view name);

 private:
  State state_ = State::kUnavailable;
  std::string problem_;
  File lock_;  // closing it drops the lock
};

}  // namespace novark::viewer
