// A postal-code list's text as the change report walks it (list_alignment.h):
// read from a file as the walk goes, a few blocks kept, or held whole in
// memory (a list unpacked from a ZIP archive or turned from the UTF-8
// edition into Shift-JIS).
//
// The text is the file's bytes up to its first 0x1A (the record file's end
// mark); lines end at LF, and Line gives a line without the CR before its LF.
// A CR inside a line stays: what reads areas drops it (change_report.h), as a
// text-mode read would. Offsets are byte offsets in the file.
//
// Read from a file, the text keeps kKeptBlocks blocks of kBlockSize bytes,
// whatever the file's size: a whole list is walked in a few fixed buffers,
// never held. The file is read at the offsets the walk asks for (File::ReadAt)
// so it must stay open (the caller keeps it). A failed read ends the text
// where it failed and keeps its Status (status()): the comparison is then no
// comparison at all, and the caller says so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/file_io.h"

namespace novark::address {

class ListText {
 public:
  // The text of an open file (not owned).
  static ListText OfFile(const File& file);
  // The text of bytes in memory (not owned: they must outlive the text).
  static ListText OfBytes(std::string_view bytes);

  // Where the text ends: the first 0x1A or the end of the file, as far as
  // the text has been read; every offset the walk reaches is checked
  // against it after the read that reaches it.
  std::size_t size() const { return end_; }
  bool failed() const { return !status_.ok(); }
  const Status& status() const { return status_; }
  // For a file: whether it has changed since the text was made (its size or
  // modification time; FileSignature), so that what was read of it may not
  // be one file. Ask after the walk. False for bytes in memory.
  bool Changed() const;

  // The line that starts at `at` (< size()), without its LF and the CR
  // before it. The view lasts until the next call; `scratch` holds a line
  // that spans blocks.
  std::string_view Line(std::size_t at, std::string& scratch);
  // The start of the next line (size() after the last).
  std::size_t NextLine(std::size_t at);
  // The start of the line before the line that starts at `at` (> 0).
  std::size_t PreviousLine(std::size_t at);
  // How many bytes from `at` here and `other_at` in `other` are the same.
  std::size_t CommonLength(std::size_t at, ListText& other, std::size_t other_at);

  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::size_t kKeptBlocks = 8;

 private:
  ListText() = default;
  // The bytes from `at` to the end of its block (and of the text); empty at
  // or past the end.
  std::string_view From(std::size_t at);
  // The bytes of the block before `at` up to `at`; empty at 0.
  std::string_view Before(std::size_t at);
  struct Kept {
    std::size_t index = static_cast<std::size_t>(-1);
    std::size_t bytes = 0;
    std::uint64_t used = 0;
    std::unique_ptr<char[]> data;
  };
  // The block of that index, read if it is not kept; null when the read
  // fails.
  const Kept* Block(std::size_t index);

  const File* file_ = nullptr;
  std::string_view memory_;
  std::size_t end_ = 0;
  std::uint64_t file_size_ = 0;
  FileSignature signature_;
  Status status_;
  std::array<Kept, kKeptBlocks> kept_;
  std::uint64_t clock_ = 0;
};

}  // namespace novark::address
