#include "converter/core/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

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
// blocks of the same size, each judged as the first was (CheckStretch) as it
// is read. Every byte goes out judged line by line (ListLineChecker): whole
// lines only, up to the first line at fault, after which the next read fails
// with that fault; the bytes of a line not yet ended wait for the next block.
// The rest is read to its end even when the first block held it all, so that
// the end is checked (FileDescriptorSource).
class ReplaySource final : public ByteSource {
 public:
  ReplaySource(std::string block, std::unique_ptr<ByteSource> rest, bool utf8, bool offices)
      : pending_(std::move(block)), rest_(std::move(rest)), utf8_(utf8), lines_(utf8, offices) {
    ready_ = lines_.Check(pending_);
  }
  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = 0;
    while (pos_ == ready_) {
      switch (lines_.fault()) {
        case LineFault::kNone:
          break;
        case LineFault::kOtherEncoding:
          return ReadStatus::MixedEditions();
        case LineFault::kNotListShaped:
          return ReadStatus::NotListShaped();
      }
      if (at_end_) return {};
      ReadStatus status = More();
      if (!status.ok()) return status;
    }
    *got = std::min(n, ready_ - pos_);
    std::memcpy(buf, pending_.data() + pos_, *got);
    pos_ += *got;
    return {};
  }
  bool Damaged() override { return rest_->Damaged(); }

 private:
  // The next block of the rest, behind the bytes of a line not yet ended,
  // and the lines it completes judged; at the end, the last line.
  ReadStatus More() {
    pending_.erase(0, pos_);
    pos_ = 0;
    ready_ = 0;
    const std::size_t kept = pending_.size();
    pending_.resize(kept + kRecognitionBlockSize);
    std::size_t filled = 0;
    ReadStatus status = Fill(pending_.data() + kept, kRecognitionBlockSize, &filled);
    pending_.resize(kept + filled);
    if (!status.ok()) return status;
    if (filled == 0) {
      at_end_ = true;
      ready_ = lines_.Finish(pending_);
    } else {
      ready_ = lines_.Check(pending_);
    }
    return {};
  }

  // The next block of the rest into `into`, judged before it is handed out:
  // *got its size, 0 at the end; or a failure (kept: every later read fails).
  ReadStatus Fill(char* into, std::size_t size, std::size_t* got) {
    *got = 0;
    if (!status_.ok()) return status_;
    if (!rest_failure_.ok()) return status_ = rest_failure_;
    std::size_t filled = 0;
    while (filled < size) {
      std::size_t r = 0;
      ReadStatus status = rest_->Read(into + filled, size - filled, &r);
      if (!status.ok()) {
        rest_failure_ = std::move(status);  // the bytes before the failure still go out
        break;
      }
      if (r == 0) break;
      filled += r;
    }
    if (filled == 0) return status_ = rest_failure_;
    switch (CheckStretch(std::string_view(into, filled), utf8_)) {
      case StretchFault::kNone:
        *got = filled;
        return {};
      case StretchFault::kBinary:
        return status_ = ReadStatus::Binary();
      case StretchFault::kOtherEncoding:
        return status_ = ReadStatus::MixedEditions();
    }
    *got = filled;
    return {};
  }

  std::string pending_;    // bytes read and not yet handed out
  std::size_t pos_ = 0;    // handed out up to here
  std::size_t ready_ = 0;  // judged up to here
  bool at_end_ = false;
  std::unique_ptr<ByteSource> rest_;
  bool utf8_;
  ListLineChecker lines_;
  ReadStatus rest_failure_;
  ReadStatus status_;
};

OpenedInput Refused(InputKind kind, Status status = {}) {
  OpenedInput result;
  result.kind = kind;
  result.status = std::move(status);
  return result;
}

// Whether the file starts with a ZIP archive's signature; a failure of the
// read says why.
Status StartsLikeZip(const File& file, bool* zip) {
  char magic[4];
  std::size_t got = 0;
  Status status = file.ReadAt(magic, sizeof magic, 0, &got);
  *zip = status.ok() && got == sizeof magic &&
         RecognizeInput(std::string_view(magic, sizeof magic), false) == InputShape::kZipArchive;
  return status;
}

OpenedInput OpenZip(File file) {
  ZipEntry entry = OpenCsvInZip(std::move(file));
  switch (entry.problem) {
    case ZipProblem::kNone:
      break;
    case ZipProblem::kNoCsv:
      return Refused(InputKind::kZipWithoutCsv);
    case ZipProblem::kDamaged:
    case ZipProblem::kUnsupported:
      return Refused(InputKind::kZipUnreadable);
    case ZipProblem::kUnreadable:
      return Refused(InputKind::kUnreadable, std::move(entry.status));
  }
  const std::time_t modified = entry.modified;
  OpenedInput inner = RecognizeSource(std::move(entry.source), /*in_zip=*/true, entry.size);
  if (modified != 0) inner.list_date = format::LocalDateOf(modified);
  switch (inner.kind) {
    case InputKind::kShiftJisList:
      inner.kind = InputKind::kShiftJisZip;
      break;
    case InputKind::kUtf8List:
      inner.kind = InputKind::kUtf8Zip;
      break;
    case InputKind::kBusinessOfficeList:
      inner.kind = InputKind::kBusinessOfficeZip;
      break;
    case InputKind::kUnreadable:  // the entry's first block did not inflate
      if (inner.status.ok()) inner.kind = InputKind::kZipUnreadable;
      break;
    default:
      break;
  }
  return inner;
}

}  // namespace

OpenedInput OpenInput(const std::string& path) {
  if (path.empty())
    return Refused(InputKind::kNotFound, Status::Failure(FileCall::kOpen, path, ENOENT));
  // A pipe, a device or a socket is told from its name before any open: an
  // open or a read of one may wait for ever, or do something to a device.
  struct stat named {};
  if (StatPath(path, &named).ok() && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
    return Refused(InputKind::kNotRegularFile);
  }
  // Without waiting, should the name lead elsewhere by now.
  File file;
  Status status = File::Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0, &file);
  if (!status.ok()) {
    const bool denied = status.sys_error() == EACCES || status.sys_error() == EPERM;
    return Refused(denied ? InputKind::kNoPermission : InputKind::kNotFound, std::move(status));
  }
  struct stat st {};
  status = file.Stat(&st);
  if (!status.ok()) return Refused(InputKind::kUnreadable, std::move(status));
  if (S_ISDIR(st.st_mode)) {
    return Refused(InputKind::kFolder, Status::Failure(FileCall::kRead, path, EISDIR));
  }
  if (!S_ISREG(st.st_mode)) return Refused(InputKind::kNotRegularFile);
  ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
  const FileSignature identity = FileSignature::Of(st);
  bool zip = false;
  status = StartsLikeZip(file, &zip);
  if (!status.ok()) return Refused(InputKind::kUnreadable, std::move(status));
  OpenedInput result =
      zip ? OpenZip(std::move(file))
          : RecognizeSource(FileDescriptorSource(std::move(file)),
                            /*in_zip=*/false, static_cast<std::uint64_t>(st.st_size));
  result.identity = identity;
  if (!zip) result.list_date = format::LocalDateOf(st.st_mtim.tv_sec);
  return result;
}

OpenedInput RecognizeSource(std::unique_ptr<ByteSource> source, bool in_zip, std::uint64_t size) {
  std::string block(kRecognitionBlockSize, '\0');
  std::size_t got = 0;
  bool complete = false;
  while (got < block.size()) {
    std::size_t r = 0;
    ReadStatus status = source->Read(block.data() + got, block.size() - got, &r);
    if (!status.ok()) {
      if (status.code() == ReadStatus::Code::kZipDamaged) return Refused(InputKind::kZipUnreadable);
      return Refused(InputKind::kUnreadable, status.io());
    }
    if (r == 0) {
      complete = true;
      break;
    }
    got += r;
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
      // Japan Post writes it in Shift-JIS only: UTF-8 text of its shape is
      // no list this program knows.
      if (CheckStretch(block, false) == StretchFault::kOtherEncoding) {
        return Refused(InputKind::kOtherUtf8Text);
      }
      break;
    case InputShape::kBinary:
      return Refused(InputKind::kBinary);
    case InputShape::kZipArchive:  // an archive inside the archive, or one not seekable
      return Refused(in_zip ? InputKind::kBinary : InputKind::kZipUnreadable);
    case InputShape::kRecordFile:
      return Refused(InputKind::kRecordFile);
    case InputShape::kNoListLine:
      return Refused(InputKind::kNoListLine);
  }

  OpenedInput result;
  const bool offices = shape == InputShape::kBusinessOfficeList;
  result.source = std::make_unique<ReplaySource>(std::move(block), std::move(source),
                                                 shape == InputShape::kUtf8List, offices);
  if (offices) {
    result.kind = InputKind::kBusinessOfficeList;
    result.size = size;
  } else if (shape == InputShape::kUtf8List) {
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
      return texts::kEditionOffices;
    case InputKind::kBusinessOfficeZip:
      return texts::kEditionOfficesZip;
    case InputKind::kBinary:
      return texts::kInputBinary;
    case InputKind::kOtherUtf8Text:
      return texts::kInputOtherUtf8;
    case InputKind::kZipWithoutCsv:
      return texts::kInputZipWithoutCsv;
    case InputKind::kZipUnreadable:
      return texts::kInputZipUnreadable;
    case InputKind::kRecordFile:
      return texts::kInputIsRecordFile;
    case InputKind::kNoListLine:
      return texts::kInputNoListLine;
  }
  return {};
}

std::string RefusalMessage(const OpenedInput& input) {
  const std::string_view message = InputMessage(input.kind);
  const int error = input.status.sys_error();
  const bool said = (input.kind == InputKind::kNotFound && error == ENOENT) ||
                    (input.kind == InputKind::kNoPermission) || input.kind == InputKind::kFolder;
  return said ? std::string(message) : WithReason(message, input.status);
}

}  // namespace novark::converter
