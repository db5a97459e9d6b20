// Japan Post's downloads as they are: ken_all.zip gives the very record file
// that KEN_ALL.CSV gives, and the UTF-8 edition gives the same record lines
// wherever both editions hold a record on one line.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "converter/core/convert.h"
#include "converter/core/input_file.h"
#include "tests/support/memory_sink.h"
#include "tests/support/recording_conversion_window.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::RecordingConversionWindow;

struct Converted {
  InputKind kind;
  std::string output;
  std::vector<std::string> messages;
  std::string status;
};

Converted ConvertNamed(const std::string& path) {
  OpenedInput input = OpenInput(path);
  Converted result{input.kind, {}, {}, {}};
  if (!input.accepted()) return result;
  TextReader reader(std::move(input.source));
  TextWriter writer(std::make_unique<testing::MemorySink>(&result.output));
  RecordingConversionWindow window;
  ConvertFile(reader, writer, window);
  result.messages = window.messages;
  result.status = window.status;
  return result;
}

// Each record line without its back-link, which depends on the line before.
std::vector<std::string_view> RecordsWithoutBackLinks(std::string_view file) {
  std::vector<std::string_view> records;
  if (file.size() < 4) return records;
  file.remove_suffix(4);  // the end mark
  for (std::size_t start = 0; start < file.size();) {
    std::size_t end = file.find("\r\n", start);
    std::string_view line = file.substr(start, end - start);
    records.push_back(line.substr(0, line.rfind(',')));
    start = end + 2;
  }
  return records;
}

std::vector<std::string_view> Fields(std::string_view record) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    std::size_t comma = record.find(',', start);
    fields.push_back(record.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string_view Unquoted(std::string_view field) {
  return field.substr(1, field.size() - 2);
}

TEST(RealEditions, KenAllZipGivesTheSameRecordFileAsKenAllCsv) {
  Converted csv = ConvertNamed(NOVARK_REAL_LIST);
  Converted zip = ConvertNamed(NOVARK_BUNDLED_DATA "/ken_all.zip");
  ASSERT_EQ(csv.kind, InputKind::kShiftJisList);
  ASSERT_EQ(zip.kind, InputKind::kShiftJisZip);
  EXPECT_EQ(zip.messages, std::vector<std::string>{"変換修正完了"});
  EXPECT_EQ(zip.status, "総レコード数= 124825");
  ASSERT_GT(csv.output.size(), 10'000'000u);
  EXPECT_EQ(zip.output.size(), csv.output.size());
  EXPECT_TRUE(zip.output == csv.output);
}

TEST(RealEditions, Utf8EditionGivesTheSameRecordsWhereverBothHaveThemOnOneLine) {
  Converted sjis_list = ConvertNamed(NOVARK_REAL_LIST);
  Converted utf8_list = ConvertNamed(NOVARK_BUNDLED_DATA "/utf_ken_all.zip");
  ASSERT_EQ(utf8_list.kind, InputKind::kUtf8Zip);
  EXPECT_EQ(utf8_list.messages, std::vector<std::string>{"変換修正完了"});
  std::vector<std::string_view> s = RecordsWithoutBackLinks(sjis_list.output);
  std::vector<std::string_view> u = RecordsWithoutBackLinks(utf8_list.output);
  ASSERT_EQ(utf8_list.status, "総レコード数= " + std::to_string(u.size()));

  // In order, each UTF-8 record is either the next Shift-JIS record, byte for
  // byte, or the record that the Shift-JIS list splits over its next lines:
  // the same area and postal code, its town name the pieces run together.
  std::size_t same = 0, joined = 0, split_lines = 0, next = 0;
  for (std::string_view record : u) {
    ASSERT_LT(next, s.size());
    if (s[next] == record) {
      ++same, ++next;
      continue;
    }
    std::vector<std::string_view> whole = Fields(record);
    std::string town;
    std::size_t end = next;
    while (end < s.size() && town.size() < Unquoted(whole[8]).size()) {
      std::vector<std::string_view> piece = Fields(s[end++]);
      ASSERT_EQ(piece[0], whole[0]) << record;  // area code
      ASSERT_EQ(piece[2], whole[2]) << record;  // postal code
      town += Unquoted(piece[8]);
    }
    ASSERT_EQ(town, Unquoted(whole[8])) << record;
    ASSERT_GE(end - next, 2u) << record;
    ++joined;
    split_lines += end - next;
    next = end;
  }
  EXPECT_EQ(next, s.size());
  // The bundled lists: 124,303 of 124,511 records the same; 208 joined from 522 lines.
  RecordProperty("same_records", static_cast<int>(same));
  RecordProperty("joined_records", static_cast<int>(joined));
  RecordProperty("split_lines", static_cast<int>(split_lines));
  EXPECT_GT(same, u.size() * 99 / 100);
}

// The list's date: the date of the CSV inside the archive as Japan Post
// packed it (not the archive's own time, which is that of the download), and
// a plain file's modification time, in local time.
TEST(RealEditions, TheListsDateIsTheCsvsInsideTheZipElseTheFilesOwn) {
  EXPECT_EQ(OpenInput(NOVARK_BUNDLED_DATA "/ken_all.zip").list_date,
            (format::ListDate{2026, 5, 26}));
  EXPECT_EQ(OpenInput(NOVARK_BUNDLED_DATA "/utf_ken_all.zip").list_date,
            (format::ListDate{2026, 5, 22}));

  testing::TempDir dir;
  const std::string plain = dir.file("KEN_ALL.CSV");
  testing::WriteFile(plain, testing::ReadFile(NOVARK_TEST_DATA "/ken_all_head.csv"));
  std::tm noon{};
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 5;  // June
  noon.tm_mday = 5;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&noon), 0}, {std::mktime(&noon), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, plain.c_str(), times, 0), 0);
  EXPECT_EQ(OpenInput(plain).list_date, (format::ListDate{2026, 6, 5}));
  // A refused file has no date to give.
  EXPECT_FALSE(OpenInput(dir.file("missing.csv")).list_date.known());
}

}  // namespace
}  // namespace novark::converter
