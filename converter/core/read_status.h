// Why a read of the converter's input stopped, as a small value that travels
// with the failure: each cause keeps its own message, and a failure of the
// system keeps its Status (the call, the file, errno) up to the message.
//
//   kOk            no failure (also the plain end of the input)
//   kIoError       the system refused a call (a read, an fstat ...); io()
//                  says which call, on which file, and why
//   kZipDamaged    the ZIP archive's data does not inflate or fails its CRC
//   kChanged       the file is no longer what it was when it was opened
//                  (FileSignature): it was rewritten or cut short
//   kBinary        a stretch of the input holds no text (as Enter refuses)
//   kMixedEditions a stretch of the input is in the other encoding: UTF-8
//                  in the Shift-JIS list, or Shift-JIS in the UTF-8 edition
#pragma once

#include <utility>

#include "common/file_status.h"

namespace novark::converter {

class ReadStatus {
 public:
  enum class Code { kOk, kIoError, kZipDamaged, kChanged, kBinary, kMixedEditions };

  ReadStatus() = default;
  // kIoError for a failure, kOk for an ok status.
  static ReadStatus IoError(Status io) {
    ReadStatus status(io.ok() ? Code::kOk : Code::kIoError);
    status.io_ = std::move(io);
    return status;
  }
  static ReadStatus ZipDamaged() { return ReadStatus(Code::kZipDamaged); }
  static ReadStatus Changed() { return ReadStatus(Code::kChanged); }
  static ReadStatus Binary() { return ReadStatus(Code::kBinary); }
  static ReadStatus MixedEditions() { return ReadStatus(Code::kMixedEditions); }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  // The system's failure for kIoError; ok for every other code.
  const Status& io() const { return io_; }
  // Its errno, else 0.
  int sys_error() const { return io_.sys_error(); }

 private:
  explicit ReadStatus(Code code) : code_(code) {}

  Code code_ = Code::kOk;
  Status io_;
};

}  // namespace novark::converter
