#include "converter/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "common/file_path.h"
#include "converter/core/texts.h"

namespace novark::converter {
namespace {

constexpr int kCreateAttempts = 100;

class ReplacingSink final : public ByteSink {
 public:
  ReplacingSink(File temp, std::string path) : file_(std::move(temp)), path_(std::move(path)) {}
  ~ReplacingSink() override { Discard(); }

  Status Write(const char* buf, std::size_t n, std::size_t* written) override {
    Status status = file_.Write(buf, n, written);
    StartWriteback(*written);
    return status;
  }

  Status Close() override {
    if (!file_.is_open()) return Status::Failure(FileCall::kClose, file_.path(), EBADF);
    const std::string temp = file_.path();
    Status status = file_.Sync();
    Status closed = file_.Close();
    if (status.ok()) status = std::move(closed);
    if (status.ok()) status = RenameFile(temp, path_);
    if (!status.ok()) {
      (void)RemoveFile(temp);
      return status;
    }
    // The rename itself reaches the disk with the folder. The name leads to
    // the new file already: a failure here cannot undo that, and is not one
    // of the run.
    File folder;
    if (File::Open(FolderOf(path_), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, &folder).ok()) {
      (void)folder.Sync();
    }
    return {};
  }

  void Discard() override {
    if (!file_.is_open()) return;
    const std::string temp = file_.path();
    (void)file_.Close();
    (void)RemoveFile(temp);
  }

 private:
  // Every few megabytes the disk is asked to start on what was written, so
  // that the final sync waits for little more than the last stretch. Only a
  // request: whatever fails here fails the final fsync too.
  void StartWriteback(std::size_t written) {
    written_ += written;
    if (written_ - started_ < kWritebackEvery) return;
    (void)file_.StartWriteback(static_cast<std::int64_t>(started_),
                               static_cast<std::int64_t>(written_ - started_));
    started_ = written_;
  }

  static constexpr std::size_t kWritebackEvery = 4 << 20;
  File file_;
  std::string path_;
  std::size_t written_ = 0;
  std::size_t started_ = 0;
};

CreatedOutput Problem(OutputProblem problem, Status status = {}) {
  CreatedOutput result;
  result.problem = problem;
  result.status = std::move(status);
  return result;
}

// What stands at the name now: refused, or fine to replace.
CreatedOutput CheckName(const std::string& path, const FileSignature& input) {
  if (path.empty())
    return Problem(OutputProblem::kCannotCreate, Status::Failure(FileCall::kOpen, path, ENOENT));
  struct stat at {};
  Status named = LstatPath(path, &at);
  if (named.ok()) {
    if (S_ISDIR(at.st_mode)) {
      return Problem(OutputProblem::kCannotCreate, Status::Failure(FileCall::kOpen, path, EISDIR));
    }
    if (!S_ISREG(at.st_mode) && !S_ISLNK(at.st_mode)) {
      return Problem(OutputProblem::kNotRegularFile);
    }
    // In a sticky folder (/tmp, a shared folder) another user's file, or
    // symlink, may not be replaced: the rename at the end would fail.
    struct stat folder {};
    const uid_t me = ::geteuid();
    if (StatPath(FolderOf(path), &folder).ok() && (folder.st_mode & S_ISVTX) != 0 && me != 0 &&
        at.st_uid != me && folder.st_uid != me) {
      return Problem(OutputProblem::kCannotCreate, Status::Failure(FileCall::kRename, path, EPERM));
    }
  } else if (named.sys_error() != ENOENT) {
    return Problem(OutputProblem::kCannotCreate, std::move(named));
  }
  // The input is refused however the name leads to it, a symlink included,
  // though a symlink itself would only be replaced. When the system cannot
  // say where the name leads, nothing is written: the run might replace its
  // own input.
  struct stat target {};
  if (named.ok() && input.known()) {
    Status followed = StatPath(path, &target);
    if (followed.ok() && FileSignature::Of(target).SameFile(input)) {
      return Problem(OutputProblem::kIsInput);
    }
    if (!followed.ok() && followed.sys_error() != ENOENT && followed.sys_error() != ELOOP) {
      return Problem(OutputProblem::kCannotCreate, std::move(followed));
    }
  }
  return {};
}

// Creates ".NAME.tmp-XXXXXX" exclusively.
Status CreateTemporary(const std::string& path, File* temp) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  Status status;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    std::string name = TemporaryPrefix(path);
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    status = File::Open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666, temp);
    if (status.ok() || status.sys_error() != EEXIST) return status;
  }
  return status;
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
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
  return JoinPath(slash == 0 ? "/" : folder, "." + NameOf(path) + ".tmp-");
}

CreatedOutput CreateRecordFile(const std::string& path, const FileSignature& input) {
  CreatedOutput result = CheckName(path, input);
  if (result.problem != OutputProblem::kNone) return result;
  File temp;
  Status created = CreateTemporary(path, &temp);
  if (!created.ok()) return Problem(OutputProblem::kCannotCreate, std::move(created));
  result.sink = std::make_unique<ReplacingSink>(std::move(temp), path);
  return result;
}

CreatedOutput CheckRecordFile(const std::string& path, const FileSignature& input) {
  CreatedOutput result = CreateRecordFile(path, input);
  if (result.sink) {
    result.sink->Discard();
    result.sink.reset();
  }
  return result;
}

}  // namespace novark::converter
