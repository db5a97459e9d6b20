// OpenCsvInZip and the entry's source on archives made from the fuzz input.
//
// Input: a flags byte, two bytes of a damage offset, a damage byte, a read
// size byte, then the CSV. Flags:
//   bit 0     the CSV deflated (else stored); bits 6-7 the deflate level
//   bit 1     raw: the bytes after the flags are the archive itself
//   bit 2     damage: one byte of the archive made is changed (XOR)
//   bits 3-4  the entries beside the CSV: none; a text file before it; another
//             CSV before it (the list's own name must win); a macOS "._" file
//   bit 5     the archive given a comment after its directory
// Properties:
//   - never reads outside its input (the sanitizers);
//   - an archive made of the CSV, undamaged, opens without a problem, gives
//     the CSV's size and reads back as exactly the CSV's bytes, whatever the
//     read size, and ends without a failure;
//   - a damaged archive is refused at the open, or fails a read with
//     kZipDamaged (which Damaged() then confirms), or reads back as exactly
//     one of the entries put in it (the damage missed the data, or made
//     another entry the one chosen): never other bytes, never another failure;
//   - any archive at all: a failed read is kZipDamaged (the file is in memory
//     and unchanged: nothing else can fail), and a source that has failed
//     keeps failing.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/zip_entry.h"
#include "fuzz/converter_fuzz_support.h"

namespace {

using novark::converter::ReadStatus;
using novark::converter::ZipProblem;
using novark::fuzzing::Check;

struct Entry {
  std::string name;
  std::string bytes;
};

// The archive libzip writes of the entries, each compressed as asked;
// empty if libzip refuses.
std::string MakeArchive(const std::vector<Entry>& entries, bool deflate, int level, bool comment) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) return {};
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    return {};
  }
  zip_source_keep(buffer);
  for (const Entry& e : entries) {
    zip_source_t* data = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
    zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_RAW);
    if (index < 0) {
      zip_source_free(data);
      zip_discard(archive);
      zip_source_free(buffer);
      return {};
    }
    auto i = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, i, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                             deflate ? static_cast<zip_uint32_t>(level) : 0);
    zip_file_set_mtime(archive, i, 1700000000, 0);
  }
  if (comment) {
    // Bytes that look like the end of a directory, where a reader looks for it.
    static constexpr std::string_view kComment("PK\x05\x06 KEN_ALL.CSV", 16);
    zip_set_archive_comment(archive, kComment.data(), kComment.size());
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    return {};
  }
  std::string bytes;
  zip_stat_t st;
  if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
      zip_source_open(buffer) == 0) {
    bytes.resize(st.size);
    zip_int64_t r = zip_source_read(buffer, bytes.data(), bytes.size());
    if (r != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return bytes;
}

struct Outcome {
  ZipProblem problem = ZipProblem::kDamaged;
  std::uint64_t size = 0;
  std::string bytes;
  bool failed = false;
  ReadStatus status;
};

Outcome OpenAndRead(std::string_view archive, std::size_t read_size) {
  Outcome out;
  int fd = novark::fuzzing::MemoryFile(archive);
  if (fd < 0) return out;
  novark::converter::ZipEntry entry = novark::converter::OpenCsvInZip(novark::File(fd, "fuzz"));
  out.problem = entry.problem;
  Check((entry.source != nullptr) == (entry.problem == ZipProblem::kNone),
        "a source exactly when there is no problem");
  if (!entry.source) return out;
  out.size = entry.size;
  std::string buf(read_size, '\0');
  for (;;) {
    std::size_t got = 0;
    const ReadStatus status = entry.source->Read(buf.data(), buf.size(), &got);
    Check(got <= read_size, "a read returns no more than its size");
    if (!status.ok()) {
      out.failed = true;
      out.status = status;
      Check(got == 0, "a failed read delivers nothing");
      std::size_t again = 0;
      Check(!entry.source->Read(buf.data(), buf.size(), &again).ok() && again == 0,
            "a failed source keeps failing");
      Check(entry.source->Damaged() == (out.status.code() == ReadStatus::Code::kZipDamaged),
            "Damaged() after a failure tells damage");
      break;
    }
    if (got == 0) {
      Check(!entry.source->Damaged(), "an archive read to its end is not damaged");
      break;
    }
    out.bytes.append(buf.data(), got);
  }
  if (out.failed) {
    if (out.status.code() != ReadStatus::Code::kZipDamaged) {
      std::fprintf(stderr, "read failed with status %d, errno %d\n",
                   static_cast<int>(out.status.code()), out.status.sys_error());
    }
    Check(out.status.code() == ReadStatus::Code::kZipDamaged,
          "a read of an archive in memory fails only for damage");
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  novark::fuzzing::FuzzBytes in(data, size);
  const std::uint8_t flags = in.Next();
  const std::size_t damage_at = in.Next() | in.Next() << 8;
  std::uint8_t damage = in.Next();
  const std::uint8_t read_byte = in.Next();
  const std::size_t read_size = read_byte == 0    ? 1 << 16
                                : read_byte < 128 ? read_byte
                                                  : read_byte * 64;

  if (flags & 2) {
    OpenAndRead(in.Rest(), read_size);
    return 0;
  }

  const std::string csv(in.Rest());
  std::vector<Entry> entries;
  switch (flags >> 3 & 3) {
    case 1:
      entries.push_back({"readme.txt", "not the list\n"});
      entries.push_back({"data/ken_all_2026.csv", csv});
      break;
    case 2:
      entries.push_back({"other.csv", "another list\r\n"});
      entries.push_back({"2026/KEN_ALL.CSV", csv});
      break;
    case 3:
      entries.push_back({"__MACOSX/._ken_all.csv", std::string("\0\5\26\7", 4)});
      entries.push_back({"ken_all.csv", csv});
      break;
    default:
      entries.push_back({"KEN_ALL.CSV", csv});
  }
  static constexpr int kLevels[] = {1, 6, 9, 0};
  std::string archive = MakeArchive(entries, flags & 1, kLevels[flags >> 6], flags & 0x20);
  if (archive.empty()) return 0;

  if (!(flags & 4)) {
    Outcome out = OpenAndRead(archive, read_size);
    Check(out.problem == ZipProblem::kNone, "an archive made of a CSV opens");
    Check(!out.failed, "an archive made of a CSV reads without a failure");
    Check(out.size == csv.size(), "the entry's size is the CSV's");
    Check(out.bytes == csv, "an archive made of a CSV yields its bytes");
    return 0;
  }

  if (damage == 0) damage = 0xFF;
  archive[damage_at % archive.size()] =
      static_cast<char>(archive[damage_at % archive.size()] ^ damage);
  Outcome out = OpenAndRead(archive, read_size);
  if (out.problem != ZipProblem::kNone || out.failed) return 0;
  bool one_of_them = false;
  for (const Entry& e : entries) one_of_them = one_of_them || out.bytes == e.bytes;
  if (!one_of_them) novark::fuzzing::ShowDifference(out.bytes, csv);
  Check(one_of_them, "a damaged archive never reads back as other bytes");
  return 0;
}
