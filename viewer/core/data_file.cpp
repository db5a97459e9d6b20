#include "viewer/core/data_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "converter/core/record_format.h"

namespace novark::viewer {
namespace {

constexpr std::size_t kBlockSize = 128 * 1024;
constexpr char kEndMark = format::kEndMarkByte;

// Copies n bytes from `from` to `to`, leaving out every CR. Returns the
// number of bytes written.
std::size_t CopyDroppingCr(char* to, const char* from, std::size_t n) {
  std::size_t written = 0;
  while (n > 0) {
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', n));
    std::size_t run = cr ? static_cast<std::size_t>(cr - from) : n;
    std::memcpy(to + written, from, run);
    written += run;
    if (!cr) break;
    from += run + 1;
    n -= run + 1;
  }
  return written;
}

// The number of LF bytes among the n bytes at p.
std::size_t CountLineFeeds(const char* p, std::size_t n) {
  // Sixteen byte counters at a time, each taking at most 255 steps.
  using Bytes = unsigned char __attribute__((vector_size(16)));
  constexpr std::size_t kWidth = sizeof(Bytes);
  std::size_t total = 0;
  while (n >= kWidth) {
    Bytes counters = {};
    std::size_t steps = std::min<std::size_t>(n / kWidth, 255);
    for (std::size_t i = 0; i < steps; ++i, p += kWidth) {
      Bytes bytes;
      std::memcpy(&bytes, p, kWidth);
      counters -= reinterpret_cast<Bytes>(bytes == '\n');  // a match is -1
    }
    n -= steps * kWidth;
    for (std::size_t i = 0; i < kWidth; ++i) total += counters[i];
  }
  return total + static_cast<std::size_t>(std::count(p, p + n, '\n'));
}

// Keeps the start of the text after the last comma seen so far.
class LastFieldTracker {
 public:
  void Feed(const char* text, std::size_t n) {
    if (n > 0 && text[n - 1] == '\n') --n;
    const char* comma = static_cast<const char*>(memrchr(text, ',', n));
    if (comma) {
      length_ = 0;
      n -= static_cast<std::size_t>(comma + 1 - text);
      text = comma + 1;
    }
    std::size_t take = std::min(n, RecordLineExtent::kLastFieldCapacity - 1 - length_);
    std::memcpy(field_ + length_, text, take);
    length_ += take;
  }
  void CopyTo(char* out) const {
    std::memcpy(out, field_, length_);
    out[length_] = '\0';
  }

 private:
  char field_[RecordLineExtent::kLastFieldCapacity] = {};
  std::size_t length_ = 0;
};

}  // namespace

struct DataFile::Impl {
  int fd = -1;
  std::unique_ptr<char[]> block = std::make_unique<char[]>(kBlockSize);
  std::int64_t block_start = 0;  // file offset of block[0]
  std::size_t begin = 0;         // next byte to deliver
  std::size_t stop = 0;          // the first 0x1A in the block, or end
  std::size_t end = 0;           // bytes valid in block

  // Loads the block that follows the bytes delivered so far. False at the
  // end of the file or on a read error.
  bool Fill() {
    block_start += static_cast<std::int64_t>(end);
    begin = stop = end = 0;
    for (;;) {
      ssize_t r = ::pread(fd, block.get(), kBlockSize, block_start);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      end = static_cast<std::size_t>(r);
      const void* mark = std::memchr(block.get(), kEndMark, end);
      stop = mark ? static_cast<std::size_t>(static_cast<const char*>(mark) - block.get()) : end;
      return true;
    }
  }
  // True when a byte can be delivered: false at the end of the file and
  // while the position stands on a 0x1A byte.
  bool Available() {
    if (begin < stop) return true;
    if (stop < end) return false;
    return Fill();
  }
  std::int64_t Tell() const { return block_start + static_cast<std::int64_t>(begin); }
  // Keeps the block when the target lies in it before its 0x1A (or on it);
  // beyond that the block is loaded afresh at the target.
  void MoveTo(std::int64_t target) {
    if (target >= block_start && target <= block_start + static_cast<std::int64_t>(stop)) {
      begin = static_cast<std::size_t>(target - block_start);
    } else {
      block_start = target;
      begin = stop = end = 0;
    }
  }
};

DataFile::~DataFile() { Close(); }

bool DataFile::Open(const std::string& path) {
  Close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return false;
  }
  impl_ = new Impl;
  impl_->fd = fd;
  error_ = 0;
  return true;
}

void DataFile::Close() {
  if (!impl_) return;
  ::close(impl_->fd);
  delete impl_;
  impl_ = nullptr;
}

bool DataFile::is_open() const { return impl_ != nullptr; }

void DataFile::Rewind() {
  if (impl_) impl_->MoveTo(0);
}

std::int64_t DataFile::Tell() const { return impl_ ? impl_->Tell() : 0; }

void DataFile::Seek(std::int64_t offset) {
  if (!impl_) return;
  std::int64_t target = impl_->Tell() + offset;
  struct stat st {};
  if (::fstat(impl_->fd, &st) == 0) target = std::min<std::int64_t>(target, st.st_size);
  impl_->MoveTo(std::max<std::int64_t>(target, 0));
}

std::size_t DataFile::ReadLine(char* buf, std::size_t limit) {
  if (!impl_ || limit < 2) return 0;
  Impl& f = *impl_;
  const std::size_t capacity = limit - 1;
  std::size_t n = 0;
  while (n < capacity && f.Available()) {
    // The window holds no 0x1A. CRs in it are dropped, so a copy short of
    // the capacity just goes round again.
    const char* from = f.block.get() + f.begin;
    std::size_t take = std::min(f.stop - f.begin, capacity - n);
    const void* lf = std::memchr(from, '\n', take);
    if (lf) take = static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1;
    n += CopyDroppingCr(buf + n, from, take);
    f.begin += take;
    if (lf) break;
  }
  if (n > 0) buf[n] = '\0';
  return n;
}

RecordLineExtent DataFile::ReadRecordLine(char* buf, std::size_t limit) {
  RecordLineExtent extent;
  if (!impl_) return extent;
  const std::int64_t start = Tell();
  extent.stored = ReadLine(buf, limit);
  if (extent.stored > 0 && buf[extent.stored - 1] != '\n') {
    // No LF: either the last line without one, or a line that did not fit.
    // Drop the rest of a line that did not fit, keeping its last field.
    LastFieldTracker last_field;
    last_field.Feed(buf, extent.stored);
    char rest[4096];
    while (std::size_t r = ReadLine(rest, sizeof rest)) {
      extent.cut = true;
      last_field.Feed(rest, r);
      if (rest[r - 1] == '\n') break;
    }
    if (extent.cut) last_field.CopyTo(extent.last_field);
  }
  extent.on_disk = Tell() - start;
  return extent;
}

std::int64_t DataFile::CountRecordLines() {
  if (!impl_) return 0;
  Impl& f = *impl_;
  std::int64_t lines = 0;
  bool open_line = false;  // bytes other than CR since the last LF
  while (f.Available()) {
    const char* p = f.block.get() + f.begin;
    const std::size_t n = f.stop - f.begin;
    const std::size_t line_feeds = CountLineFeeds(p, n);
    lines += static_cast<std::int64_t>(line_feeds);
    const char* stop = p + n;
    if (line_feeds > 0) {
      p = static_cast<const char*>(memrchr(p, '\n', n)) + 1;
      open_line = false;
    }
    for (; p < stop && !open_line; ++p) open_line = *p != '\r';
    f.begin = f.stop;
  }
  return lines + (open_line ? 1 : 0);
}

std::string_view DataFile::PeekLine(std::size_t max_bytes) {
  if (!impl_ || !impl_->Available()) return {};
  const char* from = impl_->block.get() + impl_->begin;
  std::size_t n = std::min(impl_->stop - impl_->begin, max_bytes);
  const void* lf = std::memchr(from, '\n', n);
  if (!lf) return {};
  return {from, static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1};
}

void DataFile::Skip(std::size_t n) {
  if (impl_) impl_->begin = std::min(impl_->begin + n, impl_->stop);
}

std::string FindDataFile(const std::string& dir) {
  const std::string exact = format::kDataFileName;
  std::string base = dir.empty() ? "." : dir;
  if (base.back() != '/') base += '/';
  struct stat st {};
  if (::lstat((base + exact).c_str(), &st) == 0) return base + exact;
  std::vector<std::string> matches;
  if (DIR* d = ::opendir(base.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      if (::strcasecmp(entry->d_name, exact.c_str()) == 0) matches.emplace_back(entry->d_name);
    }
    ::closedir(d);
  }
  if (matches.empty()) return base + exact;
  return base + *std::min_element(matches.begin(), matches.end());
}

}  // namespace novark::viewer
