// A ByteSink that keeps what is written in a string, and can be told to fail
// once it holds `capacity` bytes, as a full disk would.
#pragma once

#include <algorithm>
#include <string>

#include "converter/core/text_stream.h"

namespace novark::testing {

class MemorySink final : public converter::ByteSink {
 public:
  explicit MemorySink(std::string* out, std::size_t capacity = std::string::npos,
                      bool close_fails = false)
      : out_(out), capacity_(capacity), close_fails_(close_fails) {}
  long Write(const char* buf, std::size_t n) override {
    std::size_t room = capacity_ - out_->size();
    if (room == 0) return -1;
    std::size_t count = std::min(n, room);
    out_->append(buf, count);
    return static_cast<long>(count);
  }
  bool Close() override { return !close_fails_; }

 private:
  std::string* out_;
  std::size_t capacity_;
  bool close_fails_;
};

}  // namespace novark::testing
