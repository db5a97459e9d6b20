// Status: how a call on a file ended, and, when it failed, why: the call that
// failed, the file it was made on, and the system's error number (errno).
//
// The file layer (file_io.h) returns a Status from every call, and the
// failure travels unchanged up to the message the user sees, so that
// "書き込みエラ－=610番目" can say "(File too large)" and a failed sync,
// rename, fstat or dup says which of them failed and why.
//
//   ok()          no failure
//   call()        the system call that failed (FileCall, named as the system
//                 names it: "write", "fsync", "rename" ...)
//   path()        the file it was made on; for a rename the new name; empty
//                 where there is no name to give (a file opened elsewhere)
//   sys_error()   errno; never 0 for a failure (a failure the system gave no
//                 number for is EIO)
//   Reason()      the system's words for errno ("File too large"): what the
//                 messages of the programs append in parentheses
//   ToString()    "write .NOVARK2.CSV.tmp-a8Zk3q: File too large", all of it,
//                 for diagnostics and tests
//
// WithReason puts " (Reason())" after the first line of a message, so a
// two-line message keeps its second line as the advice it is:
//   "終了マークの書き込みエラ－ (File too large)\n変換を中止しました".
#pragma once

#include <string>
#include <string_view>

namespace novark {

// The system calls the file layer makes, each one place where a file can fail.
enum class FileCall {
  kNone,
  kOpen,
  kRead,
  kPread,
  kWrite,
  kFsync,
  kSyncFileRange,
  kClose,
  kRename,
  kUnlink,
  kFstat,
  kStat,
  kLstat,
  kDup,
  kFlock,
  kAccess,
};

// The call's name as the system names it ("fsync").
std::string_view FileCallName(FileCall call);

class Status {
 public:
  Status() = default;  // ok
  // A failure of `call` on `path`; sys_error 0 counts as EIO.
  static Status Failure(FileCall call, std::string path, int sys_error);
  // A read of `path` that went on while the file was rewritten in place: what
  // it read may be part one file, part another. Its reason says so.
  static Status ChangedWhileRead(std::string path);

  bool ok() const { return call_ == FileCall::kNone; }
  FileCall call() const { return call_; }
  const std::string& path() const { return path_; }
  int sys_error() const { return sys_error_; }
  std::string Reason() const;
  std::string ToString() const;

 private:
  FileCall call_ = FileCall::kNone;
  std::string path_;
  int sys_error_ = 0;
  bool changed_ = false;
};

// `message` (UTF-8) with " (<reason>)" after its first line; the message as
// it is when the status is ok.
std::string WithReason(std::string_view message, const Status& status);

}  // namespace novark
