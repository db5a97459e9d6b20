// A ByteSink that keeps what is written in a string, and can be told to fail
// once it holds `capacity` bytes, as a full disk would (ENOSPC), or to fail
// its close with `close_errno`, as a sync that finds a bad disk (EIO) or a
// full disk (ENOSPC) would.
#pragma once

#include <cerrno>
#include <string>

#include "common/file_status.h"
#include "converter/core/text_stream.h"

namespace novark::testing {

class MemorySink final : public converter::ByteSink {
 public:
  explicit MemorySink(std::string* out, std::size_t capacity = std::string::npos,
                      int close_errno = 0)
      : out_(out), capacity_(capacity), close_errno_(close_errno) {}
  Status Write(const char* buf, std::size_t n, std::size_t* written) override {
    *written = std::min(n, capacity_ - out_->size());
    out_->append(buf, *written);
    return *written == n ? Status() : Status::Failure(FileCall::kWrite, "memory", ENOSPC);
  }
  Status Close() override {
    return close_errno_ != 0 ? Status::Failure(FileCall::kFsync, "memory", close_errno_) : Status();
  }

 private:
  std::string* out_;
  std::size_t capacity_;
  int close_errno_;
};

}  // namespace novark::testing
