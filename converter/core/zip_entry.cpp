#include "converter/core/zip_entry.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "common/sjis_bytes.h"
#include "converter/core/zip_library.h"

namespace novark::converter {
namespace {

// The library, once OpenCsvInZip has loaded it.
const ZipFunctions& Zip() {
  return *ZipLibrary();
}

// Why a read of the entry failed. The archive is in a file opened and read
// with pread, so the library fails a read for three causes only: the system
// refused the read (an error with an errno), memory ran out, or the data does
// not read back as the directory says it was stored (a CRC-32 or size it does
// not have, deflate data that does not inflate, a local header whose fields
// put the data beyond the end of the file). The last is damage, however the
// library names it. The library reads through a descriptor of its own, so
// its reads are the archive's file's reads.
ReadStatus FailureOf(zip_error_t* error, const std::string& path) {
  if (Zip().error_system_type(error) == ZIP_ET_SYS && Zip().error_code_system(error) != 0) {
    return ReadStatus::IoError(
        Status::Failure(FileCall::kRead, path, Zip().error_code_system(error)));
  }
  if (Zip().error_code_zip(error) == ZIP_ER_MEMORY) {
    return ReadStatus::IoError(Status::Failure(FileCall::kRead, path, ENOMEM));
  }
  return ReadStatus::ZipDamaged();
}

// The entry's data, inflated (or copied, when stored) and checked against its
// CRC-32 and size as it is read. The library takes an entry whose compressed
// size is 0 for an empty file without a look at its size or CRC-32, so the
// end is checked here too: as many bytes as the directory says, and nothing
// only with the CRC-32 of nothing (0). The archive's file stays open beside
// the library's descriptor to tell, at the end, whether it changed while it
// was read.
class ZipEntrySource final : public ByteSource {
 public:
  ZipEntrySource(File archive_file, zip_t* archive, zip_file_t* file, const zip_stat_t& st)
      : archive_file_(std::move(archive_file)), archive_(archive), file_(file), st_(st) {
    Status status = archive_file_.Signature(&opened_);
    if (!status.ok()) status_ = ReadStatus::IoError(std::move(status));  // the first read says so
  }
  ~ZipEntrySource() override {
    Zip().fclose(file_);
    Zip().discard(archive_);
  }

  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = 0;
    if (!status_.ok()) return status_;
    zip_int64_t r = Zip().fread(file_, buf, n);
    if (r < 0) return status_ = FailureOf(Zip().file_get_error(file_), archive_file_.path());
    delivered_ += static_cast<zip_uint64_t>(r);
    if (r == 0 && (((st_.valid & ZIP_STAT_SIZE) && delivered_ != st_.size) ||
                   ((st_.valid & ZIP_STAT_CRC) && delivered_ == 0 && st_.crc != 0))) {
      return status_ = ReadStatus::ZipDamaged();
    }
    if (r == 0) {
      FileSignature now;
      Status status = archive_file_.Signature(&now);
      if (!status.ok()) return status_ = ReadStatus::IoError(std::move(status));
      if (!(now == opened_)) return status_ = ReadStatus::Changed();
    }
    *got = static_cast<std::size_t>(r);
    return {};
  }
  bool Damaged() override {
    char scratch[1 << 14];
    std::size_t got = 0;
    while (Read(scratch, sizeof scratch, &got).ok() && got > 0) {
    }
    return status_.code() == ReadStatus::Code::kZipDamaged;
  }

 private:
  File archive_file_;
  zip_t* archive_;
  zip_file_t* file_;
  zip_stat_t st_;
  zip_uint64_t delivered_ = 0;
  FileSignature opened_;
  ReadStatus status_;
};

// The entry a conversion reads: a known list's name first, else the first
// CSV; -1 when there is none.
zip_int64_t ChooseCsv(zip_t* archive) {
  zip_int64_t first_csv = -1;
  zip_int64_t count = Zip().get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = Zip().get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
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

ZipEntry OpenCsvInZip(File file) {
  ZipEntry result;
  if (ZipLibrary() == nullptr) {
    // The archive cannot be read here: the system lacks the library.
    result.problem = ZipProblem::kUnreadable;
    result.status = Status::Failure(FileCall::kOpen, file.path(), ELIBACC);
    return result;
  }
  // The library takes over a descriptor of its own; the file stays for the
  // checks.
  int library_fd = -1;
  Status status = file.Duplicate(&library_fd);
  std::FILE* stream = status.ok() ? ::fdopen(library_fd, "rb") : nullptr;
  if (status.ok() && stream == nullptr) {
    status = Status::Failure(FileCall::kDup, file.path(), errno);
    File(library_fd, file.path()).Close();
  }
  if (!status.ok()) {
    result.problem = ZipProblem::kUnreadable;
    result.status = std::move(status);
    return result;
  }
  zip_error_t error;
  Zip().error_init(&error);
  zip_source_t* source = Zip().source_filep_create(stream, 0, -1, &error);
  zip_t* archive = source == nullptr ? nullptr : Zip().open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    if (source != nullptr) {
      Zip().source_free(source);  // closes the stream
    } else {
      std::fclose(stream);
    }
    ReadStatus failure = FailureOf(&error, file.path());
    if (failure.code() == ReadStatus::Code::kIoError) {
      result.problem = ZipProblem::kUnreadable;
      result.status = failure.io();
    } else {
      result.problem = ProblemOf(Zip().error_code_zip(&error));
    }
    Zip().error_fini(&error);
    return result;
  }
  Zip().error_fini(&error);
  zip_int64_t index = ChooseCsv(archive);
  zip_stat_t st;
  Zip().stat_init(&st);
  zip_file_t* entry = nullptr;
  if (index < 0) {
    result.problem = ZipProblem::kNoCsv;
  } else if (Zip().stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
    result.problem = ProblemOf(Zip().error_code_zip(Zip().get_error(archive)));
  } else if (st.encryption_method != ZIP_EM_NONE ||
             !Zip().compression_method_supported(st.comp_method, 0)) {
    result.problem = ZipProblem::kUnsupported;
  } else if ((entry = Zip().fopen_index(archive, static_cast<zip_uint64_t>(index), 0)) == nullptr) {
    result.problem = ProblemOf(Zip().error_code_zip(Zip().get_error(archive)));
  }
  if (entry == nullptr) {
    Zip().discard(archive);
    return result;
  }
  result.source = std::make_unique<ZipEntrySource>(std::move(file), archive, entry, st);
  result.size = (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0;
  result.modified = (st.valid & ZIP_STAT_MTIME) != 0 ? st.mtime : 0;
  return result;
}

}  // namespace novark::converter
