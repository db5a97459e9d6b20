#include "viewer/core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "common/file_io.h"
#include "format/record_format.h"
#include "viewer/core/line_scan.h"

namespace novark::viewer {
namespace {

// The read block: at most this, less for a smaller file (at least
// kSmallestBlock), so a small file does not take the whole of it.
constexpr std::size_t kBlockSize = 128 * 1024;
constexpr std::size_t kSmallestBlock = 16 * 1024;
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
  File file;
  // What tells one state of the file from another (file_io.h): a new
  // conversion that empties the file and writes it again changes its
  // modification time, if not its size.
  FileSignature signature;
  // The first failure since Open or ClearStatus.
  mutable Status failure;
  std::size_t capacity = kBlockSize;
  std::unique_ptr<char[]> block;
  std::int64_t block_start = 0;  // file offset of block[0]
  std::size_t begin = 0;         // next byte to deliver
  std::size_t stop = 0;          // the first 0x1A in the block, or end
  std::size_t end = 0;           // bytes valid in block
  // Whether [0, stop) holds a stray CR and how many LF bytes it holds,
  // once looked at.
  bool looked_over = false;
  BlockFacts facts;

  // Keeps the first failure.
  void Fail(Status status) const {
    if (failure.ok()) failure = std::move(status);
  }
  // The facts of [0, stop), looked over once per block.
  const BlockFacts& Facts();
  // Loads the block that starts at `start`. False at the end of the file or
  // on a read error.
  bool LoadAt(std::int64_t start) {
    block_start = start;
    begin = stop = end = 0;
    looked_over = false;
    std::size_t got = 0;
    Status status = file.ReadAt(block.get(), capacity, block_start, &got);
    if (!status.ok()) Fail(std::move(status));
    if (got == 0) return false;
    end = got;
    const void* mark = std::memchr(block.get(), kEndMark, end);
    stop = mark ? static_cast<std::size_t>(static_cast<const char*>(mark) - block.get()) : end;
    return true;
  }
  // Reads up to n bytes at `offset` without touching the block; the number
  // read, short only at the end of the file or on an error.
  std::size_t ReadAt(char* to, std::size_t n, std::int64_t offset) const {
    std::size_t got = 0;
    Status status = file.ReadAt(to, n, offset, &got);
    if (!status.ok()) Fail(std::move(status));
    return got;
  }
  // Forgets the block; the next read loads afresh at the position.
  void Drop() {
    block_start = Tell();
    begin = stop = end = 0;
    looked_over = false;
  }
  // Loads the block that follows the bytes delivered so far.
  bool Fill() { return LoadAt(block_start + static_cast<std::int64_t>(end)); }
  // True when a byte can be delivered: false at the end of the file and
  // while the position stands on a 0x1A byte.
  bool Available() {
    if (begin < stop) return true;
    if (stop < end) return false;
    return Fill();
  }
  std::int64_t Tell() const { return block_start + static_cast<std::int64_t>(begin); }
  // Keeps the block when the target lies in it before its 0x1A (or on it).
  // A step back beyond it loads the block that ends a little after the
  // target (a sixteenth of it), so that further steps back stay in memory;
  // any other move loads afresh at the target on the next read.
  void MoveTo(std::int64_t target) {
    const std::int64_t offset = target - block_start;
    if (offset >= 0 && offset <= static_cast<std::int64_t>(stop)) {
      begin = static_cast<std::size_t>(offset);
      return;
    }
    if (offset < 0) {
      const std::int64_t start =
          std::max<std::int64_t>(0, target - static_cast<std::int64_t>(capacity - capacity / 16));
      if (LoadAt(start) && target - start <= static_cast<std::int64_t>(stop)) {
        begin = static_cast<std::size_t>(target - start);
        return;
      }
    }
    block_start = target;
    begin = stop = end = 0;
    looked_over = false;
  }
};

DataFile::~DataFile() {
  Close();
}

bool DataFile::Open(const std::string& path) {
  Close();
  // Without O_NONBLOCK, opening a named pipe would wait for a writer; on the
  // regular file that is kept it changes nothing.
  File file;
  open_status_ = File::Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0, &file);
  if (!open_status_.ok()) return false;
  struct stat st {};
  open_status_ = file.Stat(&st);
  if (!open_status_.ok()) return false;
  if (!S_ISREG(st.st_mode)) {
    open_status_ = Status::Failure(FileCall::kOpen, path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  impl_ = new Impl;
  impl_->file = std::move(file);
  const std::size_t file_size = static_cast<std::size_t>(st.st_size);
  impl_->capacity = file_size < kBlockSize ? std::max(file_size + 1, kSmallestBlock) : kBlockSize;
  impl_->block = std::make_unique_for_overwrite<char[]>(impl_->capacity);
  impl_->signature = FileSignature::Of(st);
  generation_ = 0;
  return true;
}

void DataFile::Close() {
  if (!impl_) return;
  delete impl_;  // closes the file
  impl_ = nullptr;
}

void DataFile::Swap(DataFile& other) {
  std::swap(impl_, other.impl_);
  std::swap(open_status_, other.open_status_);
  std::swap(generation_, other.generation_);
}

const Status& DataFile::status() const {
  return impl_ ? impl_->failure : open_status_;
}

void DataFile::ClearStatus() {
  if (impl_) impl_->failure = {};
}

bool DataFile::is_open() const {
  return impl_ != nullptr;
}

void DataFile::Rewind() {
  if (!impl_) return;
  Refresh();
  impl_->MoveTo(0);
}

std::int64_t DataFile::Tell() const {
  return impl_ ? impl_->Tell() : 0;
}

void DataFile::Seek(std::int64_t offset) {
  if (!impl_) return;
  // Within the file as the last look at it (Open or Refresh) found it.
  const std::int64_t target = std::min<std::int64_t>(impl_->Tell() + offset, impl_->signature.size);
  impl_->MoveTo(std::max<std::int64_t>(target, 0));
}

bool DataFile::Refresh() {
  if (!impl_) return false;
  FileSignature now;
  if (Status status = impl_->file.Signature(&now); !status.ok()) {
    impl_->Fail(std::move(status));
    return false;
  }
  if (now == impl_->signature) return false;
  impl_->signature = now;
  impl_->Drop();
  ++generation_;
  return true;
}

bool DataFile::FailIfChanged() {
  if (!impl_ || !Refresh()) return false;
  impl_->Fail(Status::ChangedWhileRead(impl_->file.path()));
  return true;
}

bool DataFile::AtLineStart() {
  if (!impl_) return false;
  const Impl& f = *impl_;
  const std::int64_t before = f.Tell() - 1;
  if (before < 0) return true;
  char byte = 0;
  if (before >= f.block_start && before < f.block_start + static_cast<std::int64_t>(f.end)) {
    byte = f.block[static_cast<std::size_t>(before - f.block_start)];
  } else if (f.ReadAt(&byte, 1, before) != 1) {
    return false;
  }
  return byte == '\n';
}

std::int64_t DataFile::StartOfLineBefore(std::int64_t line_start) {
  if (!impl_ || line_start <= 1) return 0;
  const Impl& f = *impl_;
  // The LF that ends the line before stands at line_start - 1; look for the
  // one before it, first in the block, then further back on disk.
  std::int64_t high = line_start - 1;
  const std::int64_t block_end = f.block_start + static_cast<std::int64_t>(f.end);
  if (high > f.block_start && high <= block_end) {
    const std::size_t n = static_cast<std::size_t>(high - f.block_start);
    if (const void* lf = memrchr(f.block.get(), '\n', n)) {
      return f.block_start + (static_cast<const char*>(lf) - f.block.get()) + 1;
    }
    high = f.block_start;
  }
  char chunk[4096];
  while (high > 0) {
    const std::int64_t low =
        std::max<std::int64_t>(0, high - static_cast<std::int64_t>(sizeof chunk));
    const std::size_t n = static_cast<std::size_t>(high - low);
    if (f.ReadAt(chunk, n, low) != n) return 0;
    if (const void* lf = memrchr(chunk, '\n', n)) {
      return low + (static_cast<const char*>(lf) - chunk) + 1;
    }
    high = low;
  }
  return 0;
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

std::string_view DataFile::Window() {
  if (!impl_ || !impl_->Available()) return {};
  return {impl_->block.get() + impl_->begin, impl_->stop - impl_->begin};
}

const BlockFacts& DataFile::Impl::Facts() {
  if (!looked_over) {
    // A CR right at the end of the block may be followed by an LF in the
    // next one: look one byte further when there is one.
    std::size_t n = stop;
    if (n > 0 && n < end) ++n;
    facts = LookOverBlock(block.get(), block.get() + stop, block.get() + n);
    looked_over = true;
  }
  return facts;
}

bool DataFile::WindowHasStrayCarriageReturn() {
  return impl_ && impl_->Facts().stray_carriage_return;
}

std::size_t DataFile::WindowLineFeeds() {
  if (!impl_ || !impl_->Available()) return 0;
  return impl_->Facts().line_feeds - CountLineFeeds(impl_->block.get(), impl_->begin);
}

bool DataFile::IsFileAt(const std::string& path) const {
  if (!impl_) return false;
  struct stat named {};
  FileSignature open;
  if (!StatPath(path, &named).ok()) return false;  // nothing there, or nothing to tell
  if (Status status = impl_->file.Signature(&open); !status.ok()) {
    impl_->Fail(std::move(status));
    return false;
  }
  return FileSignature::Of(named).SameFile(open);
}

bool DataFile::EndsWithEndMark() const {
  if (!impl_) return false;
  const std::int64_t size = impl_->signature.size;
  if (size == 0) return true;
  char tail[format::kEndMarkLength] = {};
  if (size < format::kEndMarkLength ||
      impl_->ReadAt(tail, sizeof tail, size - format::kEndMarkLength) != sizeof tail) {
    return false;
  }
  return std::all_of(std::begin(tail), std::end(tail), [](char b) { return b == kEndMark; });
}

}  // namespace novark::viewer
