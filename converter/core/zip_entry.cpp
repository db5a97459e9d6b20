#include "converter/core/zip_entry.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace novark::converter {
namespace {

// Record signatures and fixed sizes of the ZIP format (APPNOTE 4.3).
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
// A directory far larger than any list's is taken for damage, not allocated.
constexpr std::size_t kMaxDirectorySize = 16 << 20;

constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
constexpr std::uint16_t kFlagEncrypted = 0x0001;

std::uint16_t Get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t Get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads exactly n bytes at offset; false on an error or a short file.
bool ReadAt(int fd, std::uint64_t offset, void* buf, std::size_t n) {
  auto* out = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t r = ::pread(fd, out, n, static_cast<off_t>(offset));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    out += r;
    offset += static_cast<std::uint64_t>(r);
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         EqualsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

// What the central directory says about one entry.
struct DirectoryEntry {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint64_t local_header_offset = 0;
};

// The entry's data, inflated (or copied, when stored) as it is read.
class ZipEntrySource final : public ByteSource {
 public:
  ZipEntrySource(int fd, std::uint64_t data_offset, const DirectoryEntry& entry)
      : fd_(fd),
        offset_(data_offset),
        compressed_left_(entry.compressed_size),
        stored_(entry.method == kMethodStored),
        expected_crc_(entry.crc),
        expected_size_(entry.size) {
    std::memset(&stream_, 0, sizeof stream_);
    if (!stored_) inflating_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;  // raw deflate
  }
  ~ZipEntrySource() override {
    if (inflating_) inflateEnd(&stream_);
    ::close(fd_);
  }

  long Read(char* buf, std::size_t n) override {
    if (failed_) return -1;
    if (done_ || n == 0) return 0;
    std::size_t produced = stored_ ? ReadStored(buf, n) : ReadDeflated(buf, n);
    if (failed_) return -1;
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(buf), produced);
    produced_ += produced;
    if (done_ && (crc_ != expected_crc_ || produced_ != expected_size_)) {
      failed_ = true;  // damaged data that inflated without complaint
      return -1;
    }
    return static_cast<long>(produced);
  }

 private:
  std::size_t ReadStored(char* buf, std::size_t n) {
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(n, compressed_left_));
    if (count > 0 && !ReadAt(fd_, offset_, buf, count)) {
      failed_ = true;
      return 0;
    }
    offset_ += count;
    compressed_left_ -= count;
    done_ = compressed_left_ == 0;
    return count;
  }

  std::size_t ReadDeflated(char* buf, std::size_t n) {
    if (!inflating_) {
      failed_ = true;
      return 0;
    }
    stream_.next_out = reinterpret_cast<Bytef*>(buf);
    stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
    const uInt wanted = stream_.avail_out;
    while (stream_.avail_out == wanted) {  // until some output or the end
      if (stream_.avail_in == 0) {
        if (compressed_left_ == 0) {  // the data ends before the deflate stream
          failed_ = true;
          return 0;
        }
        std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof input_, compressed_left_));
        if (!ReadAt(fd_, offset_, input_, count)) {
          failed_ = true;
          return 0;
        }
        offset_ += count;
        compressed_left_ -= count;
        stream_.next_in = input_;
        stream_.avail_in = static_cast<uInt>(count);
      }
      int r = inflate(&stream_, Z_NO_FLUSH);
      if (r == Z_STREAM_END) {
        done_ = true;
        break;
      }
      // Z_BUF_ERROR only asks for more input; anything else is damage.
      if (r != Z_OK && !(r == Z_BUF_ERROR && stream_.avail_in == 0)) {
        failed_ = true;
        return 0;
      }
    }
    return wanted - stream_.avail_out;
  }

  int fd_;
  std::uint64_t offset_;
  std::uint64_t compressed_left_;
  bool stored_;
  std::uint32_t expected_crc_;
  std::uint64_t expected_size_;
  z_stream stream_;
  bool inflating_ = false;
  Bytef input_[1 << 16];
  uLong crc_ = 0;  // crc32_z(0, nullptr, 0) is 0
  std::uint64_t produced_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

// Finds the end-of-central-directory record in the archive's last bytes.
bool FindEndOfDirectory(int fd, std::uint64_t file_size, unsigned char* record) {
  if (file_size < kEndOfDirectorySize) return false;
  std::size_t tail_size = static_cast<std::size_t>(
      std::min<std::uint64_t>(file_size, kEndOfDirectorySize + kMaxCommentSize));
  std::vector<unsigned char> tail(tail_size);
  if (!ReadAt(fd, file_size - tail_size, tail.data(), tail_size)) return false;
  for (std::size_t i = tail_size - kEndOfDirectorySize + 1; i-- > 0;) {
    if (Get32(&tail[i]) != kEndOfDirectorySignature) continue;
    std::size_t comment = Get16(&tail[i + 20]);
    if (i + kEndOfDirectorySize + comment > tail_size) continue;  // a signature inside the comment
    std::memcpy(record, &tail[i], kEndOfDirectorySize);
    return true;
  }
  return false;
}

// The entry a conversion reads: a known list's name first, else the first CSV.
const DirectoryEntry* ChooseCsv(const std::vector<DirectoryEntry>& entries) {
  const DirectoryEntry* first_csv = nullptr;
  for (const DirectoryEntry& entry : entries) {
    std::string_view name = entry.name;
    if (!name.empty() && name.back() == '/') continue;  // a folder
    if (!EndsWithIgnoringCase(name, ".csv")) continue;
    std::string_view base = name.substr(name.find_last_of('/') + 1);
    if (base.starts_with("._")) continue;  // macOS metadata beside a file re-zipped there
    if (EqualsIgnoringCase(base, "KEN_ALL.CSV") || EqualsIgnoringCase(base, "utf_ken_all.csv")) {
      return &entry;
    }
    if (!first_csv) first_csv = &entry;
  }
  return first_csv;
}

ZipProblem ReadDirectory(int fd, std::vector<DirectoryEntry>* entries) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ZipProblem::kDamaged;
  const auto file_size = static_cast<std::uint64_t>(st.st_size);
  unsigned char end[kEndOfDirectorySize];
  if (!FindEndOfDirectory(fd, file_size, end)) return ZipProblem::kDamaged;

  std::uint16_t disk = Get16(&end[4]);
  std::uint16_t directory_disk = Get16(&end[6]);
  std::uint16_t count = Get16(&end[10]);
  std::uint32_t directory_size = Get32(&end[12]);
  std::uint32_t directory_offset = Get32(&end[16]);
  if (count == 0xFFFF || directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF) {
    return ZipProblem::kUnsupported;  // ZIP64
  }
  if (disk != 0 || directory_disk != 0 || count != Get16(&end[8])) return ZipProblem::kUnsupported;
  if (directory_size > kMaxDirectorySize ||
      std::uint64_t{directory_offset} + directory_size > file_size) {
    return ZipProblem::kDamaged;
  }

  std::vector<unsigned char> directory(directory_size);
  if (directory_size > 0 && !ReadAt(fd, directory_offset, directory.data(), directory_size)) {
    return ZipProblem::kDamaged;
  }
  std::size_t pos = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (pos + kCentralHeaderSize > directory.size()) return ZipProblem::kDamaged;
    const unsigned char* h = &directory[pos];
    if (Get32(h) != kCentralHeaderSignature) return ZipProblem::kDamaged;
    std::size_t name_size = Get16(h + 28);
    std::size_t variable = name_size + Get16(h + 30) + Get16(h + 32);
    if (pos + kCentralHeaderSize + variable > directory.size()) return ZipProblem::kDamaged;
    DirectoryEntry entry;
    entry.flags = Get16(h + 8);
    entry.method = Get16(h + 10);
    entry.crc = Get32(h + 16);
    entry.compressed_size = Get32(h + 20);
    entry.size = Get32(h + 24);
    entry.local_header_offset = Get32(h + 42);
    entry.name.assign(reinterpret_cast<const char*>(h + kCentralHeaderSize), name_size);
    entries->push_back(std::move(entry));
    pos += kCentralHeaderSize + variable;
  }
  return ZipProblem::kNone;
}

ZipEntry OpenChosen(int fd, const DirectoryEntry& entry) {
  ZipEntry result;
  if ((entry.flags & kFlagEncrypted) != 0 ||
      (entry.method != kMethodStored && entry.method != kMethodDeflated) ||
      entry.compressed_size == 0xFFFFFFFF || entry.size == 0xFFFFFFFF ||
      entry.local_header_offset == 0xFFFFFFFF) {
    result.problem = ZipProblem::kUnsupported;
    return result;
  }
  unsigned char local[kLocalHeaderSize];
  struct stat st {};
  if (!ReadAt(fd, entry.local_header_offset, local, sizeof local) ||
      Get32(local) != kLocalHeaderSignature || ::fstat(fd, &st) != 0) {
    result.problem = ZipProblem::kDamaged;
    return result;
  }
  std::uint64_t data_offset =
      entry.local_header_offset + kLocalHeaderSize + Get16(local + 26) + Get16(local + 28);
  if (data_offset + entry.compressed_size > static_cast<std::uint64_t>(st.st_size)) {
    result.problem = ZipProblem::kDamaged;
    return result;
  }
  auto source = std::make_unique<ZipEntrySource>(fd, data_offset, entry);
  result.source = std::move(source);
  result.size = entry.size;
  return result;
}

}  // namespace

ZipEntry OpenCsvInZip(int fd) {
  std::vector<DirectoryEntry> entries;
  ZipEntry result;
  result.problem = ReadDirectory(fd, &entries);
  if (result.problem == ZipProblem::kNone) {
    const DirectoryEntry* chosen = ChooseCsv(entries);
    if (!chosen) {
      result.problem = ZipProblem::kNoCsv;
    } else {
      result = OpenChosen(fd, *chosen);
    }
  }
  if (!result.source) ::close(fd);  // otherwise the source owns it
  return result;
}

}  // namespace novark::converter
