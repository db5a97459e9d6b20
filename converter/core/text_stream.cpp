#include "converter/core/text_stream.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "format/record_format.h"

namespace novark::converter {
namespace {

class FileSource final : public ByteSource {
 public:
  explicit FileSource(File file) : file_(std::move(file)) {
    struct stat st {};
    Status status = file_.Stat(&st);
    if (!status.ok()) {
      status_ = ReadStatus::IoError(std::move(status));  // the first read says so
    } else if (S_ISREG(st.st_mode)) {
      opened_ = FileSignature::Of(st);
      watched_ = true;
    }
  }
  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = 0;
    if (!status_.ok()) return status_;
    Status status = file_.Read(buf, n, got);
    if (!status.ok()) return status_ = ReadStatus::IoError(std::move(status));
    if (*got == 0 && watched_) {
      FileSignature now;
      status = file_.Signature(&now);
      if (!status.ok()) return status_ = ReadStatus::IoError(std::move(status));
      if (!(now == opened_)) return status_ = ReadStatus::Changed();
    }
    return {};
  }

 private:
  File file_;
  FileSignature opened_;
  bool watched_ = false;
  ReadStatus status_;
};

class FileSink final : public ByteSink {
 public:
  explicit FileSink(File file) : file_(std::move(file)) {}
  Status Write(const char* buf, std::size_t n, std::size_t* written) override {
    return file_.Write(buf, n, written);
  }
  Status Close() override { return file_.Close(); }

 private:
  File file_;
};

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = std::min(n, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, *got);
    pos_ += *got;
    return {};
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, Status* status) {
  File file;
  Status opened = File::Open(path, O_RDONLY | O_CLOEXEC, 0, &file);
  if (!opened.ok()) {
    if (status) *status = std::move(opened);
    return nullptr;
  }
  return std::make_unique<FileSource>(std::move(file));
}

std::unique_ptr<ByteSource> FileDescriptorSource(File file) {
  return std::make_unique<FileSource>(std::move(file));
}

std::unique_ptr<ByteSink> OpenFileSink(const std::string& path, Status* status) {
  File file;
  Status opened = File::Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666, &file);
  if (!opened.ok()) {
    if (status) *status = std::move(opened);
    return nullptr;
  }
  return std::make_unique<FileSink>(std::move(file));
}

std::unique_ptr<ByteSource> MemorySource(std::string bytes) {
  return std::make_unique<StringSource>(std::move(bytes));
}

// ---------------------------------------------------------------------------

bool TextReader::Fill() {
  if (at_end_ || !source_) return false;
  std::size_t got = 0;
  ReadStatus status = source_->Read(buffer_.get(), kBufferSize, &got);
  if (!status.ok()) {
    at_end_ = true;
    failed_ = true;
    status_ = std::move(status);
    return false;
  }
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  begin_ = 0;
  end_ = got;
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
    status_ = std::move(other.status_);
    other.used_ = 0;
  }
  return *this;
}

bool TextWriter::Flush() {
  if (failed_ || !sink_) return false;
  std::size_t done = 0;
  Status status = sink_->Write(buffer_.get(), used_, &done);
  if (!status.ok()) {
    failed_ = true;
    status_ = std::move(status);
    complete_lines_ += std::count(buffer_.get(), buffer_.get() + std::min(done, used_), '\n');
    used_ = 0;
    return false;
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
  if (ok) {
    status_ = sink_->Close();
    ok = status_.ok();
  } else {
    sink_->Discard();  // a sink that replaces a file keeps it as it was
  }
  if (!ok) failed_ = true;
  sink_.reset();
  return ok;
}

}  // namespace novark::converter
