// The whole real postal-code list converted: the shape of every record line,
// the back-link chain, the end mark, and a few lines checked by hand.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "converter/core/convert.h"
#include "tests/support/recording_conversion_window.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::RecordingConversionWindow;

// Cuts at each separator and also at the end of the text, which is why the loop runs to i == size:
// n separators give n + 1 parts. "a,,b" gives "a", "" and "b", and an empty text gives one empty
// part. Quotes mean nothing here, so a comma inside a quoted field would split it. The parts are
// views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == sep) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

class RealList : public ::testing::Test {
 protected:
  // Runs the conversion once for the whole suite; the tests then only read the two strings. The
  // output is read back while the writer is still in scope, so ConvertFile must have flushed it by
  // the time it returns.
  static void SetUpTestSuite() {
    testing::TempDir dir;
    input_ = new std::string(testing::ReadFile(NOVARK_REAL_LIST));
    ASSERT_GT(input_->size(), 10'000'000u);
    TextReader reader(OpenFileSource(NOVARK_REAL_LIST));
    TextWriter writer(OpenFileSink(dir.file("NOVARK2.CSV")));
    RecordingConversionWindow window;
    ConversionOutcome outcome = ConvertFile(reader, writer, window);
    ASSERT_EQ(outcome.result, ConversionResult::kCompleted);
    EXPECT_EQ(window.messages, std::vector<std::string>{"変換修正完了"});
    // The count belongs to the list at NOVARK_REAL_LIST. Another edition of the list needs a new
    // number here, in the record count below and in the rows checked by hand, whose last row is
    // the final line.
    EXPECT_EQ(window.status, "総レコード数= 124825");
    output_ = new std::string(testing::ReadFile(dir.file("NOVARK2.CSV")));
  }
  static void TearDownTestSuite() {
    delete input_;
    delete output_;
  }

  // Record lines without their CR LF, and the offset of each line's first byte.
  static std::vector<std::string_view> RecordLines(std::vector<std::size_t>* starts) {
    std::string_view body(*output_);
    // Drops the four 0x1A bytes of the end mark. Left in, they would look like a last line without
    // CR LF and fail the check in the loop.
    body.remove_suffix(4);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < body.size()) {
      std::size_t end = body.find("\r\n", start);
      EXPECT_NE(end, std::string_view::npos);
      // The check above does not stop the function, so this must: npos + 2 wraps round to 1 and
      // the loop would start again near the front, without end.
      if (end == std::string_view::npos) break;
      if (starts) starts->push_back(start);
      lines.push_back(body.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // Owned by the suite and null until set up. The views from RecordLines point into output_, so
  // they hold only until the tear-down.
  static std::string* input_;
  static std::string* output_;
};

std::string* RealList::input_ = nullptr;
std::string* RealList::output_ = nullptr;

TEST_F(RealList, FileEndsWithOneEndMarkAndHoldsNoOtherControlBytes) {
  ASSERT_GE(output_->size(), 4u);
  EXPECT_EQ(output_->substr(output_->size() - 4), "\x1A\x1A\x1A\x1A");
  // find gives the first 0x1A, so a fifth one anywhere before the mark would fail here.
  EXPECT_EQ(output_->find('\x1A'), output_->size() - 4);
  EXPECT_EQ(output_->find('\0'), std::string::npos);
}

TEST_F(RealList, EveryInputLineGivesOneRecordLineInOrder) {
  std::vector<std::string_view> input_lines = Split(*input_, '\n');
  ASSERT_EQ(input_lines.back(), "");  // the list ends with a line end
  input_lines.pop_back();
  std::vector<std::string_view> records = RecordLines(nullptr);
  ASSERT_EQ(records.size(), 124825u);
  ASSERT_EQ(input_lines.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string_view in = input_lines[i];
    // Splitting at LF leaves the CR on the input line, while RecordLines has already cut it.
    if (!in.empty() && in.back() == '\r') in.remove_suffix(1);
    ASSERT_EQ(records[i].substr(0, in.size()), in) << "line " << i + 1;
    ASSERT_EQ(records[i][in.size()], ',') << "line " << i + 1;
  }
}

TEST_F(RealList, EveryRecordHasNineteenFieldsAndPlainRomaji) {
  for (std::string_view line : RecordLines(nullptr)) {
    std::vector<std::string_view> fields = Split(line, ',');
    ASSERT_EQ(fields.size(), 19u) << line;
    // f counts fields from 1, so 16 to 18 are fields[15] to fields[17], and the back link is
    // fields[18].
    for (int f = 16; f <= 18; ++f) {
      std::string_view romaji = fields[f - 1];
      // Two bytes are the least a quoted field can have. An empty reading, "", passes, and the
      // substr below stays in range.
      ASSERT_GE(romaji.size(), 2u);
      ASSERT_EQ(romaji.front(), '"');
      ASSERT_EQ(romaji.back(), '"');
      for (char c : romaji.substr(1, romaji.size() - 2)) {
        auto byte = static_cast<unsigned char>(c);
        ASSERT_TRUE(byte >= 0x21 && byte <= 0x7E && c != '"' && c != ',') << line;
      }
    }
    std::string_view back_link = fields[18];
    ASSERT_FALSE(back_link.empty());
    ASSERT_TRUE(back_link == "0" || back_link[0] != '0') << line;
    for (char c : back_link) ASSERT_TRUE(c >= '0' && c <= '9') << line;
  }
}

TEST_F(RealList, SteppingBackByTheBackLinkLandsOnEveryPreviousLineStart) {
  std::vector<std::size_t> starts;
  std::vector<std::string_view> lines = RecordLines(&starts);
  ASSERT_EQ(lines.front().substr(lines.front().rfind(',') + 1), "0");
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::string_view line = lines[k];
    std::size_t back_link = std::stoul(std::string(line.substr(line.rfind(',') + 1)));
    // The back link is the previous line's length without its CR LF, hence the extra 2. If that
    // line starts at 0 and has 100 bytes, this one starts at 102, and 102 - 100 - 2 = 0. A link
    // that is too large wraps round and fails the comparison.
    ASSERT_EQ(starts[k] - back_link - 2, starts[k - 1]) << "line " << k + 1;
  }
}

TEST_F(RealList, LinesCheckedByHandHaveTheirRomaji) {
  std::vector<std::string_view> lines = RecordLines(nullptr);
  struct Case {
    std::size_t line;  // 1-based
    const char* romaji;
  };
  const Case cases[] = {
      {1, "\"HOTUKAIDOU\",\"SATUPOROSITIYUUOUKU\",\"IKANIKEISAIGANAIBAAI\""},
      {4, "\"HOTUKAIDOU\",\"SATUPOROSITIYUUOUKU\",\"OODOORINISI(1-19TIYOUME)\""},
      {10191,
       "\"AOMORIKEN\",\"KAMIKITAGUNROKUNOHEMATI\","
       "\"SIKISITIHIYAKUSIMOKUBO<174ONOZOKU>SIMOSABISIROTAKAMORIDUMEKITUBOKEZAWA<2\""},
      {47988, "\"NIIGATAKEN\",\"AGANOSI\",\"SINKOUZIIRETUZI\""},
      {124825, "\"OKINAWAKEN\",\"YAEYAMAGUNYONAGUNITIYOU\",\"YONAGUNI\""},
  };
  for (const Case& c : cases) {
    std::string_view line = lines[c.line - 1];
    std::vector<std::string_view> fields = Split(line, ',');
    ASSERT_EQ(fields.size(), 19u);
    std::string romaji =
        std::string(fields[15]) + "," + std::string(fields[16]) + "," + std::string(fields[17]);
    EXPECT_EQ(romaji, c.romaji) << "line " << c.line;
  }
}

}  // namespace
}  // namespace novark::converter
