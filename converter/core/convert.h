// The conversion run: KEN_ALL.CSV in, the romanized record file out.
//
// ConvertFile reads the input line by line, appends to each line the quoted
// romaji of its three readings and the back-link (the byte length of the
// record line before it), writes the record line with CR LF, and ends the
// file with four 0x1A bytes. It reports through three window operations, so
// it runs the same under the Qt form, the command-line tool and the tests:
//
//   completed   the output closed (for the record file: synced and renamed
//               over the previous one), then busy off, message "変換修正完了",
//               then status "総レコード数= N" once the message is closed.
//   write error busy off, message "書き込みエラ－=N番目" (N the record line that
//               failed, 1-based); or, when every record line was written, the
//               end mark's or the final close's own message. The system's
//               reason follows the first line: "書き込みエラ－=610番目 (File
//               too large)". Status unchanged.
//   bad input   busy off, a message naming the input line (a line longer than
//               1022 bytes, a NUL byte, readings that romanize longer than a
//               record holds, a read error with the system's reason, damage
//               inside a ZIP archive), or
//               the input's own fault (changed while read; a stretch with no
//               text, in the other encoding, or of the business-office list:
//               the words Enter uses for such a file). Status unchanged.
// Nothing is ever reported as done that was not.
//
// In every outcome both streams are closed before ConvertFile returns; on a
// failure the output is discarded (TextWriter::Discard), so a record file is
// left as it was before the run. Memory is fixed: one line at a time in fixed
// buffers, nothing allocated per line.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/file_status.h"
#include "converter/core/office_line.h"
#include "converter/core/text_stream.h"

namespace novark::converter {

// The window operations a conversion run uses. Texts are Shift-JIS bytes.
class ConversionWindow {
 public:
  virtual ~ConversionWindow() = default;
  // The hourglass cursor on (true) or back to the default (false).
  virtual void SetBusyCursor(bool busy) = 0;
  // A modal message box; returns when the user has closed it.
  virtual void ShowMessage(std::string_view text) = 0;
  // The status label's caption (Label1).
  virtual void SetStatusText(std::string_view text) = 0;
  // Called every few thousand lines with the lines done and the input bytes
  // read so far. The window form ignores it; the terminal shows progress.
  virtual void ShowProgress(std::int64_t /*lines*/, std::uint64_t /*bytes*/) {}
  // Asked right after each ShowProgress: true stops the run there, its output
  // given up (the window is being closed).
  virtual bool StopRequested() { return false; }
};

// How a run ended, for callers that need more than the window saw.
enum class ConversionResult {
  kCompleted,
  kWriteError,
  kLineTooLong,
  kNulByte,
  kReadError,
  kReadingTooLong,  // the romaji of the readings does not fit a record
  kZipDamaged,      // a CRC or inflate error inside the archive
  kInputChanged,    // the input's size or time changed while it was read
  kInputRefused,    // a later stretch that Enter would have refused
  kEndMarkError,    // every record line written, the end mark not
  kCloseError,      // everything written, the final sync, close or rename not
  kStopped,         // the window asked to stop (StopRequested)
};

struct ConversionOutcome {
  ConversionResult result = ConversionResult::kCompleted;
  std::int64_t records = 0;  // record lines built (ConvertedCount)
  std::int64_t line = 0;     // the failing line, 1-based, on failure
  // Of a business-office run: the offices whose area was not found.
  std::int64_t towns_missing = 0;
  // The system's failure behind kWriteError, kEndMarkError, kCloseError and
  // kReadError (the call, the file, errno); ok for every other result.
  Status status;
};

// Runs the conversion. Both streams must be open; both are closed on return.
ConversionOutcome ConvertFile(TextReader& input_file, TextWriter& output_file,
                              ConversionWindow& window);

// The same run over the business-office list (JIGYOSYO.CSV) into the
// business record file (office_line.h), with every check and outcome above:
// each line of the list becomes one record line, romanized through `towns`;
// a line not of the list's shape stops it ("入力のN行目は事業所の郵便番号
// データの形ではありません"). The status line adds how many offices have no
// romanized town ("総レコード数= N (ローマ字の町域なし M)").
ConversionOutcome ConvertOfficeFile(TextReader& input_file, TextWriter& output_file,
                                    ConversionWindow& window, OfficeTowns& towns);

}  // namespace novark::converter
