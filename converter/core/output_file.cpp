#include "converter/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "converter/core/texts.h"

namespace novark::converter {
namespace {

constexpr int kCreateAttempts = 100;

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

class ReplacingSink final : public ByteSink {
 public:
  ReplacingSink(int fd, std::string temp, std::string path)
      : fd_(fd), temp_(std::move(temp)), path_(std::move(path)) {}
  ~ReplacingSink() override { Discard(); }

  long Write(const char* buf, std::size_t n) override {
    for (;;) {
      ssize_t r = ::write(fd_, buf, n);
      if (r < 0 && errno == EINTR) continue;
      if (r > 0) StartWriteback(static_cast<std::size_t>(r));
      return r;
    }
  }

  bool Close() override {
    if (fd_ < 0) return false;
    int fd = fd_;
    fd_ = -1;
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp_.c_str(), path_.c_str()) == 0;
    if (!ok) {
      ::unlink(temp_.c_str());
      return false;
    }
    // The rename itself reaches the disk with the folder.
    int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
    return true;
  }

  void Discard() override {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
  }

 private:
  // Every few megabytes the disk is asked to start on what was written, so
  // that the final sync waits for little more than the last stretch.
  void StartWriteback(std::size_t written) {
    written_ += written;
    if (written_ - started_ < kWritebackEvery) return;
    ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                      SYNC_FILE_RANGE_WRITE);
    started_ = written_;
  }

  static constexpr std::size_t kWritebackEvery = 4 << 20;
  int fd_;
  std::string temp_;
  std::string path_;
  std::size_t written_ = 0;
  std::size_t started_ = 0;
};

CreatedOutput Problem(OutputProblem problem, int sys_error = 0) {
  CreatedOutput result;
  result.problem = problem;
  result.sys_error = sys_error;
  return result;
}

// What stands at the name now: refused, or fine to replace.
CreatedOutput CheckName(const std::string& path, const FileIdentity& input) {
  if (path.empty()) return Problem(OutputProblem::kCannotCreate, ENOENT);
  struct stat at {};
  if (::lstat(path.c_str(), &at) == 0) {
    if (S_ISDIR(at.st_mode)) return Problem(OutputProblem::kCannotCreate, EISDIR);
    if (!S_ISREG(at.st_mode) && !S_ISLNK(at.st_mode)) {
      return Problem(OutputProblem::kNotRegularFile);
    }
    // In a sticky folder (/tmp, a shared folder) another user's file, or
    // symlink, may not be replaced: the rename at the end would fail.
    struct stat folder {};
    if (S_ISLNK(at.st_mode) || S_ISREG(at.st_mode)) {
      const uid_t me = ::geteuid();
      if (::stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
          me != 0 && at.st_uid != me && folder.st_uid != me) {
        return Problem(OutputProblem::kCannotCreate, EPERM);
      }
    }
  } else if (errno != ENOENT) {
    return Problem(OutputProblem::kCannotCreate, errno);
  }
  // The input is refused however the name leads to it, a symlink included,
  // though a symlink itself would only be replaced.
  struct stat target {};
  if (input.known && ::stat(path.c_str(), &target) == 0 && target.st_dev == input.device &&
      target.st_ino == input.inode) {
    return Problem(OutputProblem::kIsInput);
  }
  return {};
}

// Creates ".NAME.tmp-XXXXXX" exclusively; -1 with errno set on failure.
int CreateTemporary(const std::string& path, std::string* temp) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    *temp = TemporaryPrefix(path);
    for (int i = 0; i < 6; ++i) *temp += kLetters[pick(random)];
    int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string OutputMessage(OutputProblem problem) {
  switch (problem) {
    case OutputProblem::kNone:
      return {};
    case OutputProblem::kCannotCreate:
      return std::string(texts::kOutputOpenError);
    case OutputProblem::kNotRegularFile:
      return std::string(texts::kOutputOpenError) + std::string(texts::kOutputNotRegularFile);
    case OutputProblem::kIsInput:
      return std::string(texts::kInputIsOutput);
  }
  return {};
}

std::string TemporaryPrefix(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".tmp-";
}

CreatedOutput CreateRecordFile(const std::string& path, const FileIdentity& input) {
  CreatedOutput result = CheckName(path, input);
  if (result.problem != OutputProblem::kNone) return result;
  std::string temp;
  int fd = CreateTemporary(path, &temp);
  if (fd < 0) return Problem(OutputProblem::kCannotCreate, errno);
  result.sink = std::make_unique<ReplacingSink>(fd, std::move(temp), path);
  return result;
}

CreatedOutput CheckRecordFile(const std::string& path, const FileIdentity& input) {
  CreatedOutput result = CreateRecordFile(path, input);
  if (result.sink) {
    result.sink->Discard();
    result.sink.reset();
  }
  return result;
}

}  // namespace novark::converter
