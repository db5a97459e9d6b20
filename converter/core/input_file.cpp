#include "converter/core/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "converter/core/input_recognition.h"
#include "converter/core/texts.h"
#include "converter/core/utf8_edition.h"
#include "converter/core/zip_entry.h"

namespace novark::converter {
namespace {

// Hands out the block read for recognition, then the rest of the source.
class ReplaySource final : public ByteSource {
 public:
  ReplaySource(std::string block, std::unique_ptr<ByteSource> rest, bool rest_is_empty)
      : block_(std::move(block)), rest_(std::move(rest)), rest_is_empty_(rest_is_empty) {}
  long Read(char* buf, std::size_t n) override {
    if (pos_ < block_.size()) {
      std::size_t count = std::min(n, block_.size() - pos_);
      std::memcpy(buf, block_.data() + pos_, count);
      pos_ += count;
      return static_cast<long>(count);
    }
    if (rest_is_empty_) return 0;  // the block held the end already
    return rest_->Read(buf, n);
  }

 private:
  std::string block_;
  std::size_t pos_ = 0;
  std::unique_ptr<ByteSource> rest_;
  bool rest_is_empty_;
};

OpenedInput Refused(InputKind kind, int error = 0) {
  OpenedInput result;
  result.kind = kind;
  result.error = error;
  return result;
}

bool StartsLikeZip(int fd) {
  char magic[4];
  ssize_t r;
  do {
    r = ::pread(fd, magic, sizeof magic, 0);
  } while (r < 0 && errno == EINTR);
  return r == sizeof magic &&
         RecognizeInput(std::string_view(magic, sizeof magic), false) == InputShape::kZipArchive;
}

OpenedInput OpenZip(int fd) {
  ZipEntry entry = OpenCsvInZip(fd);
  switch (entry.problem) {
    case ZipProblem::kNone:
      break;
    case ZipProblem::kNoCsv:
      return Refused(InputKind::kZipWithoutCsv);
    case ZipProblem::kDamaged:
    case ZipProblem::kUnsupported:
      return Refused(InputKind::kZipUnreadable);
  }
  OpenedInput inner = RecognizeSource(std::move(entry.source), /*in_zip=*/true, entry.size);
  switch (inner.kind) {
    case InputKind::kShiftJisList:
      inner.kind = InputKind::kShiftJisZip;
      break;
    case InputKind::kUtf8List:
      inner.kind = InputKind::kUtf8Zip;
      break;
    case InputKind::kUnreadable:  // the entry's first block did not inflate
      inner.kind = InputKind::kZipUnreadable;
      break;
    default:
      break;
  }
  return inner;
}

}  // namespace

OpenedInput OpenInput(const std::string& path) {
  if (path.empty()) return Refused(InputKind::kNotFound, ENOENT);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    bool denied = error == EACCES || error == EPERM;
    return Refused(denied ? InputKind::kNoPermission : InputKind::kNotFound, error);
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Refused(InputKind::kFolder, EISDIR);
  }
  if (StartsLikeZip(fd)) return OpenZip(fd);
  std::uint64_t size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  return RecognizeSource(FileDescriptorSource(fd), /*in_zip=*/false, size);
}

OpenedInput RecognizeSource(std::unique_ptr<ByteSource> source, bool in_zip, std::uint64_t size) {
  std::string block(kRecognitionBlockSize, '\0');
  std::size_t got = 0;
  bool complete = false;
  while (got < block.size()) {
    errno = 0;
    long r = source->Read(block.data() + got, block.size() - got);
    if (r < 0) return Refused(InputKind::kUnreadable, errno != 0 ? errno : EIO);
    if (r == 0) {
      complete = true;
      break;
    }
    got += static_cast<std::size_t>(r);
  }
  block.resize(got);

  InputShape shape = RecognizeInput(block, complete);
  switch (shape) {
    case InputShape::kShiftJisText:
    case InputShape::kUtf8List:
      break;
    case InputShape::kOtherUtf8Text:
      return Refused(InputKind::kOtherUtf8Text);
    case InputShape::kBusinessOfficeList:
      return Refused(InputKind::kBusinessOfficeList);
    case InputShape::kBinary:
      return Refused(InputKind::kBinary);
    case InputShape::kZipArchive:  // an archive inside the archive, or one not seekable
      return Refused(in_zip ? InputKind::kBinary : InputKind::kZipUnreadable);
  }

  OpenedInput result;
  result.source = std::make_unique<ReplaySource>(std::move(block), std::move(source), complete);
  if (shape == InputShape::kUtf8List) {
    result.kind = InputKind::kUtf8List;
    result.source = Utf8EditionSource(std::move(result.source));
    result.size = 0;  // the Shift-JIS form is shorter by an amount not known ahead
  } else {
    result.kind = InputKind::kShiftJisList;
    result.size = size;
  }
  return result;
}

std::string_view InputMessage(InputKind kind) {
  switch (kind) {
    case InputKind::kShiftJisList:
      return {};
    case InputKind::kShiftJisZip:
      return texts::kEditionShiftJisZip;
    case InputKind::kUtf8List:
      return texts::kEditionUtf8;
    case InputKind::kUtf8Zip:
      return texts::kEditionUtf8Zip;
    case InputKind::kNotFound:
      return texts::kInputNotFound;
    case InputKind::kNoPermission:
      return texts::kInputNoPermission;
    case InputKind::kFolder:
      return texts::kInputIsFolder;
    case InputKind::kUnreadable:
      return texts::kInputUnreadable;
    case InputKind::kBusinessOfficeList:
      return texts::kInputBusinessOffice;
    case InputKind::kBinary:
      return texts::kInputBinary;
    case InputKind::kOtherUtf8Text:
      return texts::kInputOtherUtf8;
    case InputKind::kZipWithoutCsv:
      return texts::kInputZipWithoutCsv;
    case InputKind::kZipUnreadable:
      return texts::kInputZipUnreadable;
  }
  return {};
}

}  // namespace novark::converter
