// DataFile: the viewer's one read-only stream on the romanized record file.
//
// Linux has no text mode, so this type does its conversions: reading drops
// every CR byte and ends at the first 0x1A byte, so each record line arrives
// with a single LF and the end mark never reaches a reader. Positions and
// seeks count the bytes on disk, CR LF as two, which is what stepping back by
// the back-link needs.
//
// A 0x1A byte is never consumed: a read that meets it stops there, and every
// read from that position delivers nothing. A seek back before it makes the
// bytes readable again. Reads are buffered in one block of at most 128 KiB,
// less for a smaller file (memory does not grow with the file); a seek that
// stays within the block costs no system call. Nothing here throws. A read
// error reads as the end of the stream, and is kept (status()): a search that
// met one may have ended short of the file's end, and its caller says so.
//
// The file may change while it is open: an older converter emptied it and
// wrote it again in place. The block then holds bytes the file no longer
// has; Refresh() notices the change (by its FileSignature: the file's size
// and modification time) and drops them. A file replaced by renaming another
// over its name is not changed: the open file stays the one that was opened,
// and IsFileAt tells whether the name still leads to it (the record cursor
// then opens the new file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_status.h"

namespace novark::viewer {

// What one ReadRecordLine took from the file.
struct RecordLineExtent {
  static constexpr std::size_t kLastFieldCapacity = 12;

  std::size_t stored = 0;    // bytes stored, LF included; 0: nothing read
  std::int64_t on_disk = 0;  // bytes the line took on disk, CR LF included
  bool cut = false;          // the line was longer than the buffer
  // For a cut line: the first bytes of what stood after the line's last
  // comma (where a record line keeps its back-link), NUL-terminated.
  char last_field[kLastFieldCapacity] = {};
};

class DataFile {
 public:
  DataFile() = default;
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Opens the file read-only. False when it cannot be opened or is no
  // regular file (a directory, a device, a named pipe, which is never waited
  // on); status() then says why (EISDIR, EINVAL for the others).
  bool Open(const std::string& path);
  void Close();
  bool is_open() const;
  // Why Open failed; on an open file, the first read, pread or fstat that
  // failed since Open or ClearStatus (each reads as the end of the stream,
  // or as no change); ok when none did.
  const Status& status() const;
  void ClearStatus();
  // Exchanges the open files (and all that goes with them) of two streams.
  void Swap(DataFile& other);

  // Back to the first byte, seeing the file as it is now (Refresh).
  void Rewind();
  // Reads one line like fgets(buf, limit) on a text-mode stream: at most
  // limit - 1 bytes, CR bytes dropped before they count, stopping after the
  // first LF or before the first 0x1A, then a NUL. Returns the number of
  // bytes stored; 0 at the end of the stream, and then, as with fgets, buf is
  // left as it was. limit must be at least 2.
  std::size_t ReadLine(char* buf, std::size_t limit);
  // Reads one line as ReadLine does, but never splits a line: when the line
  // does not fit (no LF among the limit - 1 bytes stored and the stream goes
  // on), the rest of it up to and including its LF is read and dropped, so
  // the next read starts on the next line. The stored bytes then end without
  // an LF. buf is left as it was when nothing is read.
  RecordLineExtent ReadRecordLine(char* buf, std::size_t limit);
  // Counts the lines from the position to the end of the stream, as
  // successive ReadRecordLine calls would deliver them (a last line without
  // LF counts; a line longer than any limit counts once), and leaves the
  // position at the end of the stream.
  std::int64_t CountRecordLines();
  // The next line as it stands in the read buffer, its CR bytes and its LF
  // included, when it lies there whole, holds no 0x1A and has at most
  // max_bytes bytes; empty otherwise (ReadRecordLine then reads it). A scan
  // looks at lines this way without copying them. The position stays.
  std::string_view PeekLine(std::size_t max_bytes);
  // Moves the position past n bytes of the line PeekLine gave, or of the
  // window Window gave.
  void Skip(std::size_t n);
  // The bytes from the position up to the end of the read block or the
  // first 0x1A, whichever comes first, as they stand on disk (CR bytes
  // included); the next block is loaded when none are left. Empty at the end
  // of the stream. A scan looks at the file this way, a block at a time.
  std::string_view Window();
  // True when the window holds a CR byte that is not followed by an LF (see
  // HasStrayCarriageReturn); found once per block.
  bool WindowHasStrayCarriageReturn();
  // The number of LF bytes in the window; counted with the look for a stray
  // CR, once per block.
  std::size_t WindowLineFeeds();
  // Moves the position by offset bytes on disk (negative: backwards), kept
  // within the file as Open or the last Refresh found it.
  void Seek(std::int64_t offset);
  // The position, in bytes on disk from the first byte.
  std::int64_t Tell() const;

  // True when the file has changed since it was opened or since the last
  // Refresh that returned true: its FileSignature (size, modification time)
  // differs. The bytes read ahead are then dropped, so the
  // next read sees the file as it is now, and generation() goes up by one;
  // the position stays.
  bool Refresh();
  // After a read of the whole file: when it has changed since Open or the
  // last Refresh (rewritten in place, truncated), keeps that as a failure
  // (Status::ChangedWhileRead) and returns true.
  bool FailIfChanged();
  // True when `path` names this open file (the same device and inode).
  bool IsFileAt(const std::string& path) const;
  // True when the file, as Open or the last Refresh found it, is empty or
  // ends with the end mark (four 0x1A bytes).
  bool EndsWithEndMark() const;
  // How many changes Refresh has noticed since Open.
  std::uint64_t generation() const { return generation_; }
  // True when the position is the first byte of a line: the first byte of
  // the file, or the byte after an LF.
  bool AtLineStart();
  // The start of the line that ends right before `line_start` (its LF is the
  // byte before line_start): the byte after the LF before that one, or 0.
  // Found by looking back through the bytes on disk. line_start must be
  // greater than 0.
  std::int64_t StartOfLineBefore(std::int64_t line_start);

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  Status open_status_;
  std::uint64_t generation_ = 0;
};

}  // namespace novark::viewer
