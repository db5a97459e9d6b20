#include "common/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/file_faults.h"
#include "common/file_path.h"

namespace novark {
namespace {

FileFaults* installed_faults = nullptr;

// Whether an installed fault fails `call`; its errno then in errno.
bool Injected(FileCall call) {
  int sys_error = 0;
  if (installed_faults == nullptr || !installed_faults->Fail(call, &sys_error)) return false;
  errno = sys_error != 0 ? sys_error : EIO;
  return true;
}

// Makes a call that returns -1 with errno on failure, again while a signal
// interrupts it. An installed fault fails an attempt before it is made; an
// interruption it injects is retried like any other.
template <typename Call>
auto Retrying(FileCall call, Call make) -> decltype(make()) {
  for (;;) {
    if (Injected(call)) {
      if (errno == EINTR) continue;
      return -1;
    }
    auto result = make();
    if (result >= 0 || errno != EINTR) return result;
  }
}

Status Failed(FileCall call, const std::string& path) {
  return Status::Failure(call, path, errno);
}

}  // namespace

FileFaults* InstallFileFaults(FileFaults* faults) {
  return std::exchange(installed_faults, faults);
}

File::~File() {
  if (fd_ >= 0) (void)Close();
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) (void)Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

Status File::Open(const std::string& path, int flags, mode_t mode, File* file) {
  const int fd = Retrying(FileCall::kOpen, [&] { return ::open(path.c_str(), flags, mode); });
  if (fd < 0) return Failed(FileCall::kOpen, path);
  *file = File(fd, path);
  return {};
}

Status File::OpenAt(const File& folder, const std::string& name, int flags, mode_t mode,
                    File* file) {
  const std::string path = JoinPath(folder.path(), name);
  const int fd =
      Retrying(FileCall::kOpen, [&] { return ::openat(folder.fd(), name.c_str(), flags, mode); });
  if (fd < 0) return Failed(FileCall::kOpen, path);
  *file = File(fd, path);
  return {};
}

Status File::Read(char* buf, std::size_t n, std::size_t* got) {
  *got = 0;
  const ssize_t r = Retrying(FileCall::kRead, [&] { return ::read(fd_, buf, n); });
  if (r < 0) return Failed(FileCall::kRead, path_);
  *got = static_cast<std::size_t>(r);
  return {};
}

Status File::ReadAt(char* buf, std::size_t n, std::int64_t offset, std::size_t* got) const {
  *got = 0;
  while (*got < n) {
    const ssize_t r = Retrying(FileCall::kPread, [&] {
      return ::pread(fd_, buf + *got, n - *got, static_cast<off_t>(offset) + *got);
    });
    if (r < 0) return Failed(FileCall::kPread, path_);
    if (r == 0) break;  // the end of the file
    *got += static_cast<std::size_t>(r);
  }
  return {};
}

Status File::Write(const char* buf, std::size_t n, std::size_t* written) {
  *written = 0;
  while (*written < n) {
    const ssize_t r =
        Retrying(FileCall::kWrite, [&] { return ::write(fd_, buf + *written, n - *written); });
    if (r < 0) return Failed(FileCall::kWrite, path_);
    if (r == 0) return Status::Failure(FileCall::kWrite, path_, EIO);  // no progress: no end either
    *written += static_cast<std::size_t>(r);
  }
  return {};
}

Status File::Sync() {
  if (Retrying(FileCall::kFsync, [&] { return ::fsync(fd_); }) != 0) {
    return Failed(FileCall::kFsync, path_);
  }
  return {};
}

Status File::StartWriteback(std::int64_t offset, std::int64_t length) {
  if (Retrying(FileCall::kSyncFileRange, [&] {
        return ::sync_file_range(fd_, offset, length, SYNC_FILE_RANGE_WRITE);
      }) != 0) {
    return Failed(FileCall::kSyncFileRange, path_);
  }
  return {};
}

Status File::Stat(struct stat* st) const {
  if (Retrying(FileCall::kFstat, [&] { return ::fstat(fd_, st); }) != 0) {
    return Failed(FileCall::kFstat, path_);
  }
  return {};
}

Status File::Signature(FileSignature* signature) const {
  struct stat st {};
  Status status = Stat(&st);
  if (status.ok()) *signature = FileSignature::Of(st);
  return status;
}

Status File::Duplicate(int* copy) const {
  *copy = Retrying(FileCall::kDup, [&] { return ::fcntl(fd_, F_DUPFD_CLOEXEC, 0); });
  if (*copy < 0) return Failed(FileCall::kDup, path_);
  return {};
}

Status File::Lock(int operation) {
  if (Retrying(FileCall::kFlock, [&] { return ::flock(fd_, operation); }) != 0) {
    return Failed(FileCall::kFlock, path_);
  }
  return {};
}

Status File::Close() {
  const int fd = std::exchange(fd_, -1);
  if (fd < 0) return {};
  // Never made again: after an interrupted close the descriptor is gone. A
  // fault fails the close only after it is made, so nothing stays open.
  const bool closed = ::close(fd) == 0 || errno == EINTR;
  const int sys_error = errno;
  if (Injected(FileCall::kClose) && errno != EINTR) return Failed(FileCall::kClose, path_);
  if (!closed) return Status::Failure(FileCall::kClose, path_, sys_error);
  return {};
}

int File::Release() {
  return std::exchange(fd_, -1);
}

Status RenameFile(const std::string& from, const std::string& to) {
  if (Retrying(FileCall::kRename, [&] { return ::rename(from.c_str(), to.c_str()); }) != 0) {
    return Failed(FileCall::kRename, to);
  }
  return {};
}

Status RemoveFile(const std::string& path) {
  if (Retrying(FileCall::kUnlink, [&] { return ::unlink(path.c_str()); }) != 0) {
    return Failed(FileCall::kUnlink, path);
  }
  return {};
}

Status StatPath(const std::string& path, struct stat* st) {
  if (Retrying(FileCall::kStat, [&] { return ::stat(path.c_str(), st); }) != 0) {
    return Failed(FileCall::kStat, path);
  }
  return {};
}

Status LstatPath(const std::string& path, struct stat* st) {
  if (Retrying(FileCall::kLstat, [&] { return ::lstat(path.c_str(), st); }) != 0) {
    return Failed(FileCall::kLstat, path);
  }
  return {};
}

}  // namespace novark
