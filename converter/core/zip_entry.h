// The CSV file inside a ZIP archive, read as a stream: Japan Post publishes
// its lists as ken_all.zip and utf_ken_all.zip, each holding one CSV file.
//
// OpenCsvInZip reads the archive's central directory, picks the CSV entry
// (KEN_ALL.CSV or utf_ken_all.csv by name when present, otherwise the first
// entry whose name ends in .csv, letter case ignored, folders anywhere in the
// name allowed, macOS "._" metadata files skipped) and returns a ByteSource that inflates it as it is read. Memory
// stays flat: a 32 KiB window and one input buffer, whatever the entry's size.
//
// Entries stored (method 0) or deflated (method 8) are read. Encrypted
// entries, other methods, archives of several disks and ZIP64 archives are
// refused as unsupported. The source checks the entry's CRC-32 and size at its
// end: damage found while reading is a read error (Read returns -1), never a
// quiet end.
#pragma once

#include <cstdint>
#include <memory>

#include "converter/core/text_stream.h"

namespace novark::converter {

enum class ZipProblem {
  kNone,
  kNoCsv,        // a readable archive without a .csv entry
  kDamaged,      // not a ZIP archive that can be read: no directory, bad headers
  kUnsupported,  // encrypted, another compression method, several disks, ZIP64
};

struct ZipEntry {
  std::unique_ptr<ByteSource> source;  // null unless problem is kNone
  ZipProblem problem = ZipProblem::kNone;
  std::uint64_t size = 0;  // the entry's uncompressed size in bytes
};

// fd: an archive open for reading; the result takes it over and closes it
// (at once when there is a problem, else when the source is destroyed). It is
// read with pread, so its file position does not matter.
ZipEntry OpenCsvInZip(int fd);

}  // namespace novark::converter
