#include "converter/core/zip_entry.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "common/sjis_bytes.h"

namespace novark::converter {
namespace {

// Why a read of the entry failed. The archive is in a file opened and read
// with pread, so the library fails a read for three causes only: the system
// refused the read (an error with an errno), memory ran out, or the data does
// not read back as the directory says it was stored (a CRC-32 or size it does
// not have, deflate data that does not inflate, a local header whose fields
// put the data beyond the end of the file). The last is damage, however the
// library names it.
ReadStatus FailureOf(zip_error_t* error) {
  if (zip_error_system_type(error) == ZIP_ET_SYS) {
    return ReadStatus::IoError(zip_error_code_system(error));
  }
  if (zip_error_code_zip(error) == ZIP_ER_MEMORY) return ReadStatus::IoError(ENOMEM);
  return ReadStatus::ZipDamaged();
}

// The entry's data, inflated (or copied, when stored) and checked against its
// CRC-32 and size as it is read. The library takes an entry whose compressed
// size is 0 for an empty file without a look at its size or CRC-32, so the
// end is checked here too: as many bytes as the directory says, and nothing
// only with the CRC-32 of nothing (0). fd stays open beside the archive to
// tell, at the end, whether the file changed while it was read.
class ZipEntrySource final : public ByteSource {
 public:
  ZipEntrySource(int fd, zip_t* archive, zip_file_t* file, const zip_stat_t& st)
      : fd_(fd), archive_(archive), file_(file), st_(st) {
    if (::fstat(fd_, &opened_) != 0) opened_ = {};
  }
  ~ZipEntrySource() override {
    zip_fclose(file_);
    zip_discard(archive_);
    ::close(fd_);
  }

  long Read(char* buf, std::size_t n) override {
    if (!status_.ok()) return -1;
    zip_int64_t r = zip_fread(file_, buf, n);
    if (r < 0) {
      status_ = FailureOf(zip_file_get_error(file_));
      return -1;
    }
    delivered_ += static_cast<zip_uint64_t>(r);
    if (r == 0 && (((st_.valid & ZIP_STAT_SIZE) && delivered_ != st_.size) ||
                   ((st_.valid & ZIP_STAT_CRC) && delivered_ == 0 && st_.crc != 0))) {
      status_ = ReadStatus::ZipDamaged();
      return -1;
    }
    if (r == 0) {
      struct stat now {};
      if (::fstat(fd_, &now) != 0) {
        status_ = ReadStatus::IoError(errno);
        return -1;
      }
      if (now.st_size != opened_.st_size || now.st_mtim.tv_sec != opened_.st_mtim.tv_sec ||
          now.st_mtim.tv_nsec != opened_.st_mtim.tv_nsec) {
        status_ = ReadStatus::Changed();
        return -1;
      }
    }
    return static_cast<long>(r);
  }
  ReadStatus status() const override { return status_; }
  bool Damaged() override {
    char scratch[1 << 14];
    while (Read(scratch, sizeof scratch) > 0) {
    }
    return status_.code() == ReadStatus::Code::kZipDamaged;
  }

 private:
  int fd_;
  zip_t* archive_;
  zip_file_t* file_;
  zip_stat_t st_;
  zip_uint64_t delivered_ = 0;
  struct stat opened_ {};
  ReadStatus status_;
};

// The entry a conversion reads: a known list's name first, else the first
// CSV; -1 when there is none.
zip_int64_t ChooseCsv(zip_t* archive) {
  zip_int64_t first_csv = -1;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (raw == nullptr) continue;
    std::string_view name = raw;
    if (!name.empty() && name.back() == '/') continue;  // a folder
    if (!EndsWithIgnoringCase(name, ".csv")) continue;
    std::string_view base = name.substr(name.find_last_of('/') + 1);
    if (base.starts_with("._")) continue;  // macOS metadata beside a file re-zipped there
    if (EqualIgnoringCase(base, "KEN_ALL.CSV") || EqualIgnoringCase(base, "utf_ken_all.csv")) {
      return i;
    }
    if (first_csv < 0) first_csv = i;
  }
  return first_csv;
}

ZipProblem ProblemOf(int zip_error) {
  switch (zip_error) {
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return ZipProblem::kUnsupported;
    default:
      return ZipProblem::kDamaged;
  }
}

}  // namespace

ZipEntry OpenCsvInZip(int fd) {
  ZipEntry result;
  // The library takes over a descriptor of its own; fd stays for the checks.
  int library_fd = ::dup(fd);
  int error = 0;
  zip_t* archive = library_fd < 0 ? nullptr : zip_fdopen(library_fd, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    if (library_fd >= 0) ::close(library_fd);
    ::close(fd);
    result.problem = library_fd < 0 ? ZipProblem::kDamaged : ProblemOf(error);
    return result;
  }
  zip_int64_t index = ChooseCsv(archive);
  zip_stat_t st;
  zip_stat_init(&st);
  zip_file_t* file = nullptr;
  if (index < 0) {
    result.problem = ZipProblem::kNoCsv;
  } else if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
    result.problem = ProblemOf(zip_error_code_zip(zip_get_error(archive)));
  } else if (st.encryption_method != ZIP_EM_NONE ||
             !zip_compression_method_supported(st.comp_method, 0)) {
    result.problem = ZipProblem::kUnsupported;
  } else if ((file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0)) == nullptr) {
    result.problem = ProblemOf(zip_error_code_zip(zip_get_error(archive)));
  }
  if (file == nullptr) {
    zip_discard(archive);
    ::close(fd);
    return result;
  }
  result.source = std::make_unique<ZipEntrySource>(fd, archive, file, st);
  result.size = (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0;
  return result;
}

}  // namespace novark::converter
