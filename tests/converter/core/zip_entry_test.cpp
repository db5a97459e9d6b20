// The CSV inside a ZIP archive: found, inflated, and checked, so that damage
// is a read error and never a quiet end.
#include "converter/core/zip_entry.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(NOVARK_TEST_DATA) + "/" + name);
}

struct Inflated {
  ZipProblem problem;
  std::string bytes;
  bool read_error = false;
  ReadStatus status;
};

Inflated OpenAndReadAll(const std::string& archive_bytes) {
  TempDir dir;
  WriteFile(dir.file("a.zip"), archive_bytes);
  ZipEntry entry = OpenCsvInZip(File(::open(dir.file("a.zip").c_str(), O_RDONLY), "a.zip"));
  Inflated result{entry.problem, {}, false, {}};
  if (!entry.source) return result;
  char buf[1000];  // small reads: many calls into the inflater
  for (;;) {
    std::size_t got = 0;
    ReadStatus status = entry.source->Read(buf, sizeof buf, &got);
    if (!status.ok()) {
      result.read_error = true;
      result.status = status;
    }
    if (got == 0) break;
    result.bytes.append(buf, got);
  }
  return result;
}

// The archive with one little-endian field of its first central directory
// header (or, with local, of its first local header) overwritten.
std::string Patched(std::string zip, std::size_t offset, std::uint32_t value, int width,
                    bool local = false) {
  std::size_t header = local ? 0 : zip.find("PK\x01\x02");
  for (int i = 0; i < width; ++i) zip[header + offset + i] = static_cast<char>(value >> (8 * i));
  return zip;
}

TEST(ZipEntry, ReadsTheListStoredOrDeflatedWhereverItStandsInTheArchive) {
  const std::string csv = Fixture("ken_all_head.csv");
  for (const char* archive :
       {"ken_all_head_stored.zip", "ken_all_head_among_others.zip", "ken_all_head_from_mac.zip"}) {
    Inflated in = OpenAndReadAll(Fixture(archive));
    EXPECT_EQ(in.problem, ZipProblem::kNone) << archive;
    EXPECT_FALSE(in.read_error) << archive;
    // 2026/KEN_ALL.CSV, not other.csv before it; ken_all_2026.csv, not the
    // macOS metadata file before it.
    EXPECT_EQ(in.bytes, csv) << archive;
  }
}

TEST(ZipEntry, RefusesArchivesItCannotRead) {
  const std::string stored = Fixture("ken_all_head_stored.zip");
  struct Case {
    const char* what;
    std::string archive;
    ZipProblem problem;
  };
  const Case cases[] = {
      {"no .csv entry", Fixture("no_csv.zip"), ZipProblem::kNoCsv},
      {"cut in half", stored.substr(0, stored.size() / 2), ZipProblem::kDamaged},
      {"a signature and nothing more", std::string("PK\x03\x04", 4) + "junk", ZipProblem::kDamaged},
      {"a compression method no one knows", Patched(stored, 10, 0x7777, 2),
       ZipProblem::kUnsupported},
      {"encrypted", Patched(stored, 8, 1, 2), ZipProblem::kUnsupported},
      {"ZIP64 sizes without their extra field", Patched(stored, 20, 0xFFFFFFFF, 4),
       ZipProblem::kDamaged},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenAndReadAll(c.archive).problem, c.problem) << c.what;
  }
}

TEST(ZipEntry, DamagedDataIsAReadErrorNeverAnEnd) {
  const std::string stored = Fixture("ken_all_head_stored.zip");
  std::string deflated = Fixture("ken_all_head_among_others.zip");
  std::size_t data = deflated.rfind("2026/KEN_ALL.CSV", deflated.find("PK\x01\x02")) + 16;
  std::string scrambled = deflated;
  for (std::size_t i = data + 20; i < data + 60; ++i)
    scrambled[i] = static_cast<char>(~scrambled[i]);
  const std::string cases[] = {
      Patched(stored, 16, 0x12345678, 4),  // CRC-32 that the data does not have
      Patched(stored, 24, 5000, 4),        // a size that the data does not have
      scrambled,                           // deflate data scrambled
      // a local header whose extra field puts the data past the file's end
      Patched(stored, 28, 0x2200, 2, /*local=*/true),
      Patched(stored, 20, 0, 4),  // a compressed size of 0: the library sees an empty file
  };
  for (const std::string& archive : cases) {
    Inflated in = OpenAndReadAll(archive);
    EXPECT_EQ(in.problem, ZipProblem::kNone);
    EXPECT_TRUE(in.read_error);
    EXPECT_EQ(in.status.code(), ReadStatus::Code::kZipDamaged);
  }
}

}  // namespace
}  // namespace novark::converter
