// Opening the converter's input by name, and telling what it is, before
// anything is converted or written. Enter in the window and the start of
// `novark-cli convert` both open their input here.
//
// OpenInput either refuses the file, with a message that says what it is and
// what is expected, or returns a source that reads it as the Shift-JIS list
// the conversion run expects:
//
//   kind                 what the file is                      message (texts.h)
//   kShiftJisList        any text taken for Shift-JIS, as      none: opened as it
//                        KEN_ALL.CSV always was                always was
//   kShiftJisZip         a ZIP archive (ken_all.zip) whose     kEditionShiftJisZip
//                        CSV is such text; inflated as read
//   kUtf8List            the UTF-8 edition (utf_ken_all.csv),  kEditionUtf8
//                        turned into Shift-JIS as read
//   kUtf8Zip             the same inside a ZIP archive         kEditionUtf8Zip
//   kBusinessOfficeList  the business-office list JIGYOSYO.CSV kEditionOffices
//                        (Shift-JIS), converted into the
//                        business record file (ConvertOfficeFile)
//   kBusinessOfficeZip   the same inside a ZIP (jigyosyo.zip)  kEditionOfficesZip
//   kNotFound            an empty name, no such file           kInputNotFound
//   kNoPermission        a file the user may not read          kInputNoPermission
//   kFolder              a folder                              kInputIsFolder
//   kNotRegularFile      a named pipe, a device, a socket      kInputNotRegularFile
//                        (refused from its name, never opened
//                        for a read that could wait for ever)
//   kUnreadable          a file whose first block fails        kInputUnreadable
//   kBinary              no text at all                        kInputBinary
//   kOtherUtf8Text       UTF-8 text that is not the list       kInputOtherUtf8
//   kZipWithoutCsv       a ZIP archive without a .csv file     kInputZipWithoutCsv
//   kZipUnreadable       a damaged or unsupported ZIP archive  kInputZipUnreadable
//   kRecordFile          the converter's own record file       kInputIsRecordFile
//                        (NOVARK2.CSV: arguments swapped)
//   kNoListLine          text with no line of the list's       kInputNoListLine
//                        shape (empty, blank lines, a header
//                        alone, any other text file;
//                        input_recognition.h: HasListShapedLine)
//
// What decides it is input_recognition.h. The file's first block is read to
// decide and is handed out again by the source, so nothing is lost; memory is
// that block and the sources' fixed buffers. Nothing is ever written.
//
// The source keeps the one file opened here to its end: it is the file that
// is converted, whatever happens to the name meanwhile. When that file has
// changed by the end (its size or modification time), the last read fails
// with ReadStatus kChanged (FileSignature). What Enter refuses from the first block is also
// refused further on: a later stretch with no text (kBinary) or in the other
// encoding (kMixedEditions) fails the read that reaches it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/file_status.h"
#include "converter/core/text_stream.h"
#include "format/list_date.h"

namespace novark::converter {

enum class InputKind {
  kShiftJisList,
  kShiftJisZip,
  kUtf8List,
  kUtf8Zip,
  kBusinessOfficeList,
  kBusinessOfficeZip,
  kNotFound,
  kNoPermission,
  kFolder,
  kNotRegularFile,
  kUnreadable,
  kBinary,
  kOtherUtf8Text,
  kZipWithoutCsv,
  kZipUnreadable,
  kRecordFile,
  kNoListLine,
};

// Whether the kind is the business-office list, plain or in a ZIP archive.
inline bool IsOfficeList(InputKind kind) {
  return kind == InputKind::kBusinessOfficeList || kind == InputKind::kBusinessOfficeZip;
}

struct OpenedInput {
  InputKind kind = InputKind::kNotFound;
  std::unique_ptr<ByteSource> source;  // null when the file is refused
  // Bytes the source will hand out, when known before reading (the plain
  // file's size, a ZIP entry's size); 0 when not known.
  std::uint64_t size = 0;
  // Why the system refused the file (its open, fstat, dup or first read), for
  // kNotFound, kNoPermission, kFolder and kUnreadable; ok otherwise.
  Status status;
  FileSignature identity;  // the file opened, to refuse it as the output
  // The date of the list (format/list_date.h): the modification date of the
  // CSV inside a ZIP archive, else of the file opened; not known when the
  // archive records none.
  format::ListDate list_date;

  bool accepted() const { return source != nullptr; }
};

OpenedInput OpenInput(const std::string& path);

// The recognition alone, over a source already open at its start: a file
// that is no ZIP archive, or a ZIP archive's entry (in_zip). size is carried
// into the result for the Shift-JIS kinds.
OpenedInput RecognizeSource(std::unique_ptr<ByteSource> source, bool in_zip = false,
                            std::uint64_t size = 0);

// The message for a kind, as UTF-8 from texts.h: the refusal, or the edition
// notice; empty for kShiftJisList.
std::string_view InputMessage(InputKind kind);

// What Enter shows of a refused file: InputMessage, with the system's reason
// appended (WithReason) where the message does not already say it: a file
// that does not read, or one that cannot be opened for another cause than
// being missing or forbidden.
std::string RefusalMessage(const OpenedInput& input);

}  // namespace novark::converter
