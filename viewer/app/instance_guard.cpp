#include "viewer/app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace novark::viewer {

std::string InstanceGuard::LockPath(std::string_view name) {
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime_dir != nullptr && runtime_dir[0] == '/' && ::stat(runtime_dir, &st) == 0 &&
      S_ISDIR(st.st_mode)) {
    return std::string(runtime_dir) + "/" + std::string(name) + ".lock";
  }
  return "/tmp/" + std::string(name) + "-" + std::to_string(::getuid()) + ".lock";
}

InstanceGuard::InstanceGuard(std::string_view name) {
  const std::string path = LockPath(name);
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  // In a shared directory another user could have made the file; a lock on
  // it must not keep this user's copy from starting.
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    state_ = State::kAcquired;
    return;
  }
  state_ = errno == EWOULDBLOCK ? State::kHeldElsewhere : State::kUnavailable;
  ::close(fd_);
  fd_ = -1;
}

InstanceGuard::~InstanceGuard() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

}  // namespace novark::viewer
