// The CSV file inside a ZIP archive, read as a stream: Japan Post publishes
// its lists as ken_all.zip and utf_ken_all.zip, each holding one CSV file.
//
// OpenCsvInZip reads the archive's central directory, picks the CSV entry
// (KEN_ALL.CSV or utf_ken_all.csv by name when present, otherwise the first
// entry whose name ends in .csv, letter case ignored, folders anywhere in the
// name allowed, macOS "._" metadata files skipped) and returns a ByteSource
// that inflates it as it is read. The archive is read with libzip, loaded by
// the first archive read (zip_library.h; a system without it gets
// kUnreadable, ELIBACC); memory is
// its directory and the inflater's fixed buffers, whatever the entry's size.
//
// Entries in a compression method the library reads (stored and deflated at
// least), ZIP64 archives included, are read. Encrypted entries, other methods
// and archives of several disks are refused as unsupported. Damage found while
// reading (an inflate error, a CRC-32 or size the data does not have, a
// compressed size of 0 for data that is not empty, a local header that puts
// the data past the end of the file) fails the read with
// ReadStatus kZipDamaged, never a quiet end; only a read the system refuses
// (kIoError with its Status, ENOMEM when memory runs out) fails otherwise; an
// archive changed while read (FileSignature) fails the last read with
// kChanged.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "common/file_io.h"
#include "common/file_status.h"
#include "converter/core/text_stream.h"

namespace novark::converter {

enum class ZipProblem {
  kNone,
  kNoCsv,        // a readable archive without a .csv entry
  kDamaged,      // not a ZIP archive that can be read: no directory, bad headers
  kUnsupported,  // encrypted, a compression method libzip does not read, several disks
  kUnreadable,   // the system refused a call on the archive: status says which
};

struct ZipEntry {
  std::unique_ptr<ByteSource> source;  // null unless problem is kNone
  ZipProblem problem = ZipProblem::kNone;
  std::uint64_t size = 0;  // the entry's uncompressed size in bytes
  // The entry's modification time as the archive records it (0 when it
  // records none): the date of the list inside.
  std::time_t modified = 0;
  Status status;  // for kUnreadable
};

// file: an archive open for reading; the result takes it over and closes it
// (at once when there is a problem, else when the source is destroyed). It is
// read at offsets, so its file position does not matter.
ZipEntry OpenCsvInZip(File file);

}  // namespace novark::converter
