#include "viewer/app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/file_path.h"
#include "common/user_folders.h"

namespace novark::viewer {
namespace {

bool IsRuntimeFolder(const char* dir) {
  struct stat st {};
  return dir != nullptr && dir[0] == '/' && StatPath(dir, &st).ok() && S_ISDIR(st.st_mode);
}

std::string OwnerText(uid_t uid) {
  return "owned by uid " + std::to_string(uid) + ", not by uid " + std::to_string(::getuid());
}

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// The user's own cache folder for the lock: $XDG_CACHE_HOME/novark, or
// ~/.cache/novark; empty without a home folder.
std::string CacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return JoinPath(cache, "novark");
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : JoinPath(home, ".cache/novark");
}

}  // namespace

std::string InstanceGuard::Folder() {
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (IsRuntimeFolder(runtime_dir)) return runtime_dir;
  const std::string shared = "/tmp/novark-" + std::to_string(::getuid());
  // Anyone may make that name in /tmp first: when another user has, or it is
  // no folder, the lock lives in the user's own cache folder instead, so
  // nobody else can keep this user's copy from starting.
  struct stat st {};
  if (LstatPath(shared, &st).ok() && (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())) {
    const std::string own = CacheFolder();
    if (!own.empty()) return own;
  }
  return shared;
}

std::string InstanceGuard::LockPath(std::string_view name) {
  return JoinPath(Folder(), std::string(name) + ".lock");
}

InstanceGuard::InstanceGuard(std::string_view name) {
  const std::string folder = Folder();
  if (!CreateFolders(folder)) return;  // kUnavailable

  // The folder as it is, a symbolic link not followed; then only through
  // this descriptor, so that nothing can be swapped in between.
  File dir;
  if (!File::Open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0, &dir).ok()) {
    struct stat link {};
    const bool is_link = LstatPath(folder, &link).ok() && S_ISLNK(link.st_mode);
    state_ = State::kRefused;
    problem_ = folder + " is " + (is_link ? "a symbolic link" : "not a folder") +
               "; the single-instance lock needs a folder of its own";
    return;
  }
  struct stat st {};
  if (!dir.Stat(&st).ok() || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
    state_ = State::kRefused;
    problem_ =
        folder + " is " +
        (st.st_uid != ::getuid() ? OwnerText(st.st_uid)
                                 : "open to other users (mode " + ModeText(st.st_mode) + ")") +
        "; the single-instance lock must be in a folder only you can use";
    return;
  }

  const std::string file = std::string(name) + ".lock";
  const Status opened =
      File::OpenAt(dir, file, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600, &lock_);
  (void)dir.Close();
  const std::string path = JoinPath(folder, file);
  if (!opened.ok()) {
    if (opened.sys_error() == ELOOP || opened.sys_error() == EISDIR) {
      state_ = State::kRefused;
      problem_ = path + " is " +
                 (opened.sys_error() == ELOOP ? "a symbolic link" : "not a plain file") +
                 "; the single-instance lock must be a plain file";
    }
    return;
  }
  if (!lock_.Stat(&st).ok() || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
    state_ = State::kRefused;
    problem_ = path + " is " + (S_ISREG(st.st_mode) ? OwnerText(st.st_uid) : "not a plain file") +
               "; the single-instance lock must be your own file";
    (void)lock_.Close();
    return;
  }
  const Status locked = lock_.Lock(LOCK_EX | LOCK_NB);
  if (locked.ok()) {
    state_ = State::kAcquired;
    return;
  }
  state_ = locked.sys_error() == EWOULDBLOCK ? State::kHeldElsewhere : State::kUnavailable;
  (void)lock_.Close();
}

InstanceGuard::~InstanceGuard() = default;  // closing the lock file drops the lock

}  // namespace novark::viewer
