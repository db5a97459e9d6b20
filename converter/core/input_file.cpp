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

// Hands out the block read for recognition, then the rest of the source in
// blocks of the same size, each judged as the first was (CheckStretch) before
// any of it is handed out. The rest is read to its end even when the first
// block held it all, so that the end is checked (FileDescriptorSource).
class ReplaySource final : public ByteSource {
 public:
  ReplaySource(std::string block, std::unique_ptr<ByteSource> rest, bool utf8)
      : block_(std::move(block)), rest_(std::move(rest)), utf8_(utf8) {}
  long Read(char* buf, std::size_t n) override {
    if (pos_ == block_.size()) {
      // A reader that takes whole blocks gets them without a copy between.
      if (n >= kRecognitionBlockSize) return Fill(buf, kRecognitionBlockSize);
      block_.resize(kRecognitionBlockSize);
      long got = Fill(block_.data(), block_.size());
      block_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
      pos_ = 0;
      if (got <= 0) return got;
    }
    std::size_t count = std::min(n, block_.size() - pos_);
    std::memcpy(buf, block_.data() + pos_, count);
    pos_ += count;
    return static_cast<long>(count);
  }
  ReadStatus status() const override { return status_; }
  bool Damaged() override { return rest_->Damaged(); }

 private:
  // The next block of the rest into `into`, judged before it is handed out:
  // its size, 0 at the end, -1 on a failure (status_ says which).
  long Fill(char* into, std::size_t size) {
    if (!status_.ok()) return -1;
    if (rest_failed_) return TakeRestFailure();
    std::size_t got = 0;
    while (got < size) {
      long r = rest_->Read(into + got, size - got);
      if (r < 0) rest_failed_ = true;  // the bytes before the failure still go out
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    if (got == 0) return rest_failed_ ? TakeRestFailure() : 0;
    switch (CheckStretch(std::string_view(into, got), utf8_)) {
      case StretchFault::kNone:
        return static_cast<long>(got);
      case StretchFault::kBinary:
        status_ = ReadStatus::Binary();
        return -1;
      case StretchFault::kOtherEncoding:
        status_ = ReadStatus::MixedEditions();
        return -1;
    }
    return static_cast<long>(got);
  }

  long TakeRestFailure() {
    status_ = rest_->status();
    if (status_.ok()) status_ = ReadStatus::IoError(0);  // a failure without a reason
    return -1;
  }

  std::string block_;
  std::size_t pos_ = 0;
  std::unique_ptr<ByteSource> rest_;
  bool utf8_;
  bool rest_failed_ = false;
  ReadStatus status_;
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
  // A pipe, a device or a socket is told from its name before any open: an
  // open or a read of one may wait for ever, or do something to a device.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
    return Refused(InputKind::kNotRegularFile);
  }
  // Without waiting, should the name lead elsewhere by now.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    bool denied = error == EACCES || error == EPERM;
    return Refused(denied ? InputKind::kNoPermission : InputKind::kNotFound, error);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    return Refused(InputKind::kUnreadable, error);
  }
  if (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return S_ISDIR(st.st_mode) ? Refused(InputKind::kFolder, EISDIR)
                               : Refused(InputKind::kNotRegularFile);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FileIdentity identity{true, st.st_dev, st.st_ino};
  OpenedInput result =
      StartsLikeZip(fd) ? OpenZip(fd)
                        : RecognizeSource(FileDescriptorSource(fd),
                                          /*in_zip=*/false, static_cast<std::uint64_t>(st.st_size));
  result.identity = identity;
  return result;
}

OpenedInput RecognizeSource(std::unique_ptr<ByteSource> source, bool in_zip, std::uint64_t size) {
  std::string block(kRecognitionBlockSize, '\0');
  std::size_t got = 0;
  bool complete = false;
  while (got < block.size()) {
    long r = source->Read(block.data() + got, block.size() - got);
    if (r < 0) {
      ReadStatus status = source->status();
      if (status.code() == ReadStatus::Code::kZipDamaged) return Refused(InputKind::kZipUnreadable);
      return Refused(InputKind::kUnreadable, status.sys_error());
    }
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
  result.source = std::make_unique<ReplaySource>(std::move(block), std::move(source),
                                                 shape == InputShape::kUtf8List);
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
    case InputKind::kNotRegularFile:
      return texts::kInputNotRegularFile;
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
