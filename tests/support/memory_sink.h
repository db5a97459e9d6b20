// A ByteSink that keeps what is written in a string, and can be told to fail
// once it holds `capacity` bytes, as a full disk would (ENOSPC), or to fail
// its close, as a sync that finds a bad disk would (fsync, EIO).
#pragma once

#include <cerrno>
#include <string>

#include "common/file_status.h"
#include "converter/core/text_stream.h"

namespace novark::testing {

class MemorySink final : public converter::ByteSink {
 public:
  explicit MemorySink(std::string* out, std::size_t capacity = std::string::npos,
                      bool close_fails = false)
      : out_(out), capacity_(capacity), close_fails_(close_fails) {}
  Status Write(const char* buf, std::size_t n, std::size_t* written) override {
    *written = std::min(n, capacity_ - out_->size());
    out_->append(buf, *written);
    return *written == n ? Status() : Status::Failure(FileCall::kWrite, "memory", ENOSPC);
  }
  Status Close() override {
    return close_fails_ ? Status::Failure(FileCall::kFsync, "memory", EIO) : Status();
  }

 private:
  std::string* out_;
  std::size_t capacity_;
  bool close_fails_;
};

}  // namespace novark::testing
