// Why a read of the converter's input stopped, as a small value that travels
// with the failure instead of errno: each cause keeps its own message.
//
//   kOk            no failure (also the plain end of the input)
//   kIoError       the system refused a read; sys_error() is its errno
//   kZipDamaged    the ZIP archive's data does not inflate or fails its CRC
//   kChanged       the file's size or modification time is no longer what
//                  it was when it was opened: it was rewritten or cut short
//   kBinary        a stretch of the input holds no text (as Enter refuses)
//   kMixedEditions a stretch of the input is in the other encoding: UTF-8
//                  in the Shift-JIS list, or Shift-JIS in the UTF-8 edition
#pragma once

namespace novark::converter {

class ReadStatus {
 public:
  enum class Code { kOk, kIoError, kZipDamaged, kChanged, kBinary, kMixedEditions };

  ReadStatus() = default;
  static ReadStatus IoError(int sys_error) { return ReadStatus(Code::kIoError, sys_error); }
  static ReadStatus ZipDamaged() { return ReadStatus(Code::kZipDamaged); }
  static ReadStatus Changed() { return ReadStatus(Code::kChanged); }
  static ReadStatus Binary() { return ReadStatus(Code::kBinary); }
  static ReadStatus MixedEditions() { return ReadStatus(Code::kMixedEditions); }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  // The system's error number for kIoError, else 0.
  int sys_error() const { return sys_error_; }

 private:
  explicit ReadStatus(Code code, int sys_error = 0) : code_(code), sys_error_(sys_error) {}

  Code code_ = Code::kOk;
  int sys_error_ = 0;
};

}  // namespace novark::converter
