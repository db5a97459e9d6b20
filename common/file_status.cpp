#include "common/file_status.h"

#include <cerrno>
#include <cstring>

namespace novark {

std::string_view FileCallName(FileCall call) {
  switch (call) {
    case FileCall::kNone:
      return {};
    case FileCall::kOpen:
      return "open";
    case FileCall::kRead:
      return "read";
    case FileCall::kPread:
      return "pread";
    case FileCall::kWrite:
      return "write";
    case FileCall::kFsync:
      return "fsync";
    case FileCall::kSyncFileRange:
      return "sync_file_range";
    case FileCall::kClose:
      return "close";
    case FileCall::kRename:
      return "rename";
    case FileCall::kUnlink:
      return "unlink";
    case FileCall::kFstat:
      return "fstat";
    case FileCall::kStat:
      return "stat";
    case FileCall::kLstat:
      return "lstat";
    case FileCall::kDup:
      return "dup";
    case FileCall::kFlock:
      return "flock";
    case FileCall::kAccess:
      return "access";
  }
  return {};
}

Status Status::Failure(FileCall call, std::string path, int sys_error) {
  Status status;
  status.call_ = call == FileCall::kNone ? FileCall::kRead : call;
  status.path_ = std::move(path);
  status.sys_error_ = sys_error != 0 ? sys_error : EIO;
  return status;
}

Status Status::ChangedWhileRead(std::string path) {
  Status status = Failure(FileCall::kRead, std::move(path), EIO);
  status.changed_ = true;
  return status;
}

std::string Status::Reason() const {
  if (changed_) return "the file changed while it was read";
  return ok() ? std::string() : std::string(std::strerror(sys_error_));
}

std::string Status::ToString() const {
  if (ok()) return "OK";
  std::string text(FileCallName(call_));
  if (!path_.empty()) text += " " + path_;
  return text + ": " + Reason();
}

std::string WithReason(std::string_view message, const Status& status) {
  if (status.ok()) return std::string(message);
  const std::size_t line_end = std::min(message.find('\n'), message.size());
  std::string text(message.substr(0, line_end));
  text += " (" + status.Reason() + ")";
  text += message.substr(line_end);
  return text;
}

}  // namespace novark
