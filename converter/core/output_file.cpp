#include "converter/core/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_path.h"
#include "converter/core/texts.h"

namespace novark::converter {
namespace {

constexpr int kCreateAttempts = 100;

// A temporary file older than this, of this user, is a leftover of a run that
// could not remove it (killed, or its folder read-only by then).
constexpr time_t kStaleAfterSeconds = 24 * 60 * 60;

// The temporary file of the run in progress, for the signal handlers and the
// exit handler below, which may run on any thread: its path and descriptor
// are read only while `armed` is set, and written only while it is not.
struct Running {
  std::atomic<bool> armed{false};
  char path[4096] = {};
  int fd = -1;
};
Running running;

// Removes the running temporary file; where its folder forbids that, empties
// it, so that no big file is left. Only async-signal-safe calls.
void RemoveRunningTemporary() {
  if (!running.armed.exchange(false)) return;
  if (::unlink(running.path) != 0 && running.fd >= 0) (void)::ftruncate(running.fd, 0);
}

void OnFatalSignal(int signal_number) {
  const int saved = errno;
  RemoveRunningTemporary();
  errno = saved;
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);  // delivered once the handler returns: the usual end
}

// The handlers go in once, with the first temporary file, for the signals
// that end a run from the terminal or the session (Ctrl+C, kill, a closed
// terminal) and are still at their default; a signal ignored (nohup) ends
// nothing, and another handler is left to its owner.
void InstallCleanup() {
  static bool installed = false;
  if (std::exchange(installed, true)) return;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
  // exit() from elsewhere (a window system gone) skips the sink's destructor.
  std::atexit(RemoveRunningTemporary);
}

void Arm(const File& temp) {
  InstallCleanup();
  if (running.armed.load() || temp.path().size() >= sizeof running.path) return;
  std::memcpy(running.path, temp.path().c_str(), temp.path().size() + 1);
  running.fd = temp.fd();
  running.armed.store(true);
}

void Disarm(const File& temp) {
  if (running.armed.load() && running.fd == temp.fd() && temp.path() == running.path) {
    running.armed.store(false);
  }
}

// Removes a temporary file given up; where its folder forbids that (made
// read-only during the run), empties it, so that no big file is left.
void RemoveOrEmpty(const std::string& temp) {
  if (RemoveFile(temp).ok()) return;
  File emptied;
  (void)File::Open(temp, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0, &emptied);
}

class ReplacingSink final : public ByteSink {
 public:
  ReplacingSink(File temp, std::string path) : file_(std::move(temp)), path_(std::move(path)) {
    Arm(file_);
  }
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
    if (!status.ok()) {
      Discard();
      return status;
    }
    Disarm(file_);
    Status closed = file_.Close();
    if (closed.ok()) closed = RenameFile(temp, path_);
    if (!closed.ok()) {
      RemoveOrEmpty(temp);
      return closed;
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
    Disarm(file_);
    RemoveOrEmpty(temp);
    (void)file_.Close();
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
  // A record file the user may not write (chmod 0444, another user's) is
  // not replaced by a rename, which the folder alone would allow.
  if (named.ok() && S_ISREG(at.st_mode)) {
    if (Status writable = AccessPath(path, W_OK); !writable.ok()) {
      return Problem(OutputProblem::kCannotCreate, std::move(writable));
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

// Removes this user's temporary files of the record file older than a day:
// what killed runs left. A run in progress keeps writing its own, so a fresh
// one, anyone's, is left alone.
void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = NameOf(TemporaryPrefix(path));
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  const time_t now = std::time(nullptr);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(d)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) continue;
    const std::string temp = JoinPath(folder, name);
    struct stat st {};
    if (LstatPath(temp, &st).ok() && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        st.st_mtime < now - kStaleAfterSeconds) {
      stale.push_back(temp);
    }
  }
  ::closedir(d);
  for (const std::string& temp : stale) (void)RemoveFile(temp);
}

// Creates the temporary file for a name CheckName has passed (`result`).
CreatedOutput CreateChecked(const std::string& path, CreatedOutput result) {
  if (result.problem != OutputProblem::kNone) return result;
  File temp;
  Status created = CreateTemporary(path, &temp);
  if (!created.ok()) return Problem(OutputProblem::kCannotCreate, std::move(created));
  result.sink = std::make_unique<ReplacingSink>(std::move(temp), path);
  return result;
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
  if (result.problem == OutputProblem::kNone) RemoveStaleTemporaries(path);
  return CreateChecked(path, std::move(result));
}

CreatedOutput CheckRecordFile(const std::string& path, const FileSignature& input) {
  CreatedOutput result = CreateChecked(path, CheckName(path, input));
  if (result.sink) {
    result.sink->Discard();
    result.sink.reset();
  }
  return result;
}

}  // namespace novark::converter
