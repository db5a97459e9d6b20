// The single-instance guard: one name marks a running copy of the program for
// as long as it runs.
//
// On Linux the mark is an exclusive flock on a per-user lock file named after
// the guard ("DoubleOpenChk"): $XDG_RUNTIME_DIR/DoubleOpenChk.lock, or
// /tmp/DoubleOpenChk-<uid>.lock without a runtime directory. The system drops
// the lock when the process ends in any way, so a copy that crashed never
// blocks a new one. The lock is not inherited by programs started from the
// holder.
//
//   kAcquired      this process now holds the guard until the InstanceGuard
//                  is destroyed.
//   kHeldElsewhere another process holds it: this copy must end at once.
//   kUnavailable   the lock file could not be opened or locked (or belongs to
//                  another user); the program runs without a guard.
#pragma once

#include <string>
#include <string_view>

namespace novark::viewer {

class InstanceGuard {
 public:
  enum class State { kAcquired, kHeldElsewhere, kUnavailable };

  // Tries to take the guard `name` without waiting.
  explicit InstanceGuard(std::string_view name);
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  State state() const { return state_; }
  // The lock file used for `name` in this environment.
  static std::string LockPath(std::string_view name);

 private:
  State state_ = State::kUnavailable;
  int fd_ = -1;
};

}  // namespace novark::viewer
