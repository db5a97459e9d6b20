#include "converter/core/text_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "format/record_format.h"

namespace novark::converter {
namespace {

bool SameSizeAndTime(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

class FileSource final : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {
    watched_ = ::fstat(fd_, &opened_) == 0 && S_ISREG(opened_.st_mode);
  }
  ~FileSource() override { ::close(fd_); }
  long Read(char* buf, std::size_t n) override {
    for (;;) {
      ssize_t r = ::read(fd_, buf, n);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        status_ = ReadStatus::IoError(errno);
      } else if (r == 0 && watched_) {
        struct stat now {};
        if (::fstat(fd_, &now) != 0) {
          status_ = ReadStatus::IoError(errno);
          return -1;
        }
        if (!SameSizeAndTime(opened_, now)) {
          status_ = ReadStatus::Changed();
          return -1;
        }
      }
      return r;
    }
  }
  ReadStatus status() const override { return status_; }

 private:
  int fd_;
  struct stat opened_ {};
  bool watched_ = false;
  ReadStatus status_;
};

class FileSink final : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  ~FileSink() override {
    if (fd_ >= 0) ::close(fd_);
  }
  long Write(const char* buf, std::size_t n) override {
    for (;;) {
      ssize_t r = ::write(fd_, buf, n);
      if (r < 0 && errno == EINTR) continue;
      return r;
    }
  }
  bool Close() override {
    int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) == 0;
  }

 private:
  int fd_;
};

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  long Read(char* buf, std::size_t n) override {
    std::size_t count = std::min(n, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, count);
    pos_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, int* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = errno;
    return nullptr;
  }
  return std::make_unique<FileSource>(fd);
}

std::unique_ptr<ByteSource> FileDescriptorSource(int fd) {
  return std::make_unique<FileSource>(fd);
}

std::unique_ptr<ByteSink> OpenFileSink(const std::string& path, int* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error) *error = errno;
    return nullptr;
  }
  return std::make_unique<FileSink>(fd);
}

std::unique_ptr<ByteSource> MemorySource(std::string bytes) {
  return std::make_unique<StringSource>(std::move(bytes));
}

// ---------------------------------------------------------------------------

bool TextReader::Fill() {
  if (at_end_ || !source_) return false;
  long r = source_->Read(buffer_.get(), kBufferSize);
  if (r <= 0) {
    at_end_ = true;
    if (r < 0) {
      failed_ = true;
      status_ = source_->status();
      if (status_.ok()) status_ = ReadStatus::IoError(0);  // a source that gives no reason
    }
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(r);
  consumed_ += end_;
  return true;
}

std::size_t TextReader::ReadLine(char* buf, std::size_t limit) {
  std::size_t n = 0;
  while (n + 1 < limit) {
    if (begin_ == end_ && !Fill()) break;
    // The bytes up to the line end, the limit or the buffer's end, whichever
    // comes first; then the first CR or 0x1A among them, if any.
    const char* from = buffer_.get() + begin_;
    std::size_t avail = std::min(end_ - begin_, limit - 1 - n);
    const void* lf = std::memchr(from, '\n', avail);
    std::size_t run = lf ? static_cast<const char*>(lf) - from + 1 : avail;
    const void* cr = std::memchr(from, '\r', run);
    const void* eof = std::memchr(from, format::kEndMarkByte, run);
    if (cr || eof) {
      const char* stop =
          !cr    ? static_cast<const char*>(eof)
          : !eof ? static_cast<const char*>(cr)
                 : std::min(static_cast<const char*>(cr), static_cast<const char*>(eof));
      std::size_t plain = stop - from;
      std::memcpy(buf + n, from, plain);
      n += plain;
      begin_ += plain + 1;
      if (*stop == format::kEndMarkByte) {  // text mode ends the input here
        at_end_ = true;
        begin_ = end_;
        break;
      }
      continue;  // text mode drops every CR
    }
    std::memcpy(buf + n, from, run);
    n += run;
    begin_ += run;
    if (lf) break;
  }
  buf[n] = '\0';
  return n;
}

// ---------------------------------------------------------------------------

TextWriter::~TextWriter() {
  Discard();
}

TextWriter& TextWriter::operator=(TextWriter&& other) {
  if (this != &other) {
    Discard();
    sink_ = std::move(other.sink_);
    buffer_ = std::move(other.buffer_);
    used_ = other.used_;
    buffered_lines_ = other.buffered_lines_;
    complete_lines_ = other.complete_lines_;
    failed_ = other.failed_;
    other.used_ = 0;
  }
  return *this;
}

bool TextWriter::Flush() {
  if (failed_ || !sink_) return false;
  std::size_t done = 0;
  while (done < used_) {
    long r = sink_->Write(buffer_.get() + done, used_ - done);
    if (r <= 0) {
      failed_ = true;
      complete_lines_ += std::count(buffer_.get(), buffer_.get() + done, '\n');
      used_ = 0;
      return false;
    }
    done += static_cast<std::size_t>(r);
  }
  complete_lines_ += buffered_lines_;
  buffered_lines_ = 0;
  used_ = 0;
  return true;
}

bool TextWriter::Write(std::string_view bytes) {
  if (failed_ || !sink_) return false;
  while (!bytes.empty()) {
    // Room for the longest step below: a run of bytes, or CR LF.
    if (kBufferSize - used_ < 3 && !Flush()) return false;
    std::size_t room = kBufferSize - used_ - 2;
    std::size_t run = std::min(bytes.size(), room);
    const void* lf = std::memchr(bytes.data(), '\n', run);
    if (lf) run = static_cast<const char*>(lf) - bytes.data();
    std::memcpy(buffer_.get() + used_, bytes.data(), run);
    used_ += run;
    bytes.remove_prefix(run);
    if (lf) {
      buffer_[used_++] = '\r';
      buffer_[used_++] = '\n';
      ++buffered_lines_;
      bytes.remove_prefix(1);
    }
  }
  return true;
}

void TextWriter::Discard() {
  if (!sink_) return;
  if (!failed_) Flush();  // a sink that cannot give up its bytes keeps them all
  sink_->Discard();
  sink_.reset();
}

bool TextWriter::Close() {
  if (!sink_) return !failed_;
  bool ok = Flush();
  ok = sink_->Close() && ok;
  if (!ok) failed_ = true;
  sink_.reset();
  return ok;
}

}  // namespace novark::converter
