// DataFile: the viewer's one read-only stream on the romanized record file.
//
// Linux has no text mode, so this type does its conversions: reading drops
// every CR byte and ends at the first 0x1A byte, so each record line arrives
// with a single LF and the end mark never reaches a reader. Positions and
// seeks count the bytes on disk, CR LF as two, which is what stepping back by
// the back-link needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace novark::viewer {

class DataFile {
 public:
  DataFile() = default;
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Opens the file read-only. False when it cannot be opened or is no
  // regular file.
  bool Open(const std::string& path);
  void Close();
  bool is_open() const;

  // Back to the first byte.
  void Rewind();
  // Reads one line like fgets(buf, limit) on a text-mode stream: at most
  // limit - 1 bytes, CR bytes dropped before they count, stopping after the
  // first LF or before the first 0x1A, then a NUL. Returns the number of
  // bytes stored; 0 at the end of the stream.
  std::size_t ReadLine(char* buf, std::size_t limit);
  // Moves the position by offset bytes on disk (negative: backwards), kept
  // within the file.
  void Seek(std::int64_t offset);
  // The position, in bytes on disk from the first byte.
  std::int64_t Tell() const;

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};

// The name under which the viewer opens its data file in `dir`: the entry
// named exactly "novark2.csv" if there is one, otherwise the first entry whose
// name equals it ignoring ASCII letter case (the converter writes
// "NOVARK2.CSV"), otherwise "novark2.csv" itself, which then fails to open.
// The result is `dir` joined with the name.
std::string FindDataFile(const std::string& dir = ".");

}  // namespace novark::viewer
