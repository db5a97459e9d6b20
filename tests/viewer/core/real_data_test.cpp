// The viewer core on the bundled real list, converted, checked against a
// plain reading of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/viewer/core/fake_viewer_window.h"
#include "tests/viewer/core/record_files.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::Sj;
using testing::U8;
using testing::ViewerOnFile;

// The record file split the simple way: lines at CR LF, fields at commas.
struct PlainFile {
  PlainFile() {
    const std::string bytes = testing::ReadBytes(testing::RealRecordFile());
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
      ends.push_back(static_cast<std::int64_t>(end + 2));
    }
  }
  // Field k (1-based) of line i (0-based), its quotes taken off.
  std::string Field(std::size_t i, int k) const {
    const std::string& line = lines[i];
    std::size_t start = 0;
    for (int n = 1; n < k; ++n) start = line.find(',', start) + 1;
    std::string value = line.substr(start, line.find(',', start) - start);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  static std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  // The 1-based number of the first line whose fields begin with the terms.
  int FirstMatch(int field, const std::string& term, int second_field = 0,
                 const std::string& second_term = "") const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (Upper(Field(i, field)).rfind(Upper(term), 0) != 0) continue;
      if (second_field && Upper(Field(i, second_field)).rfind(Upper(second_term), 0) != 0) continue;
      return static_cast<int>(i) + 1;
    }
    return -1;
  }

  std::vector<std::string> lines;
  std::vector<std::int64_t> ends;  // the offset after each line's CR LF
};

const PlainFile& Plain() {
  static const PlainFile file;
  return file;
}

TEST(RealData, ReadingSearchesLandOnTheFirstMatchingLine) {
  struct Case {
    int field;
    int second_field;
    std::string text;
    std::string term;
    std::string second_term;
  };
  const Case cases[] = {
      {17, 18, "setagaya okusawa", "SETAGAYA", "OKUSAWA"},
      {17, 18, "SAPPORO", "SAPPORO", ""},
      {16, 17, "okinawaken yaeyama", "OKINAWAKEN", "YAEYAMA"},
      {18, 0, "kamiyama", "KAMIYAMA", ""},
      {5, 6, Sj("ｾﾀｶﾞﾔｸ ｵｸｻﾜ"), Sj("ｾﾀｶﾞﾔｸ"), Sj("ｵｸｻﾜ")},
      {6, 0, Sj("ﾖﾅｸﾞﾆ"), Sj("ﾖﾅｸﾞﾆ"), ""},
      {3, 0, "1000001", "1000001", ""},
      {3, 0, "9071801", "9071801", ""},
  };
  ViewerOnFile v(testing::RealRecordFile());
  ASSERT_EQ(v.viewer.RecordCount, static_cast<int>(Plain().lines.size()));
  for (const Case& c : cases) {
    const int expected = Plain().FirstMatch(c.field, c.term, c.second_field, c.second_term);
    v.viewer.SplitSearchTerms(c.text);
    EXPECT_EQ(v.viewer.FindByReading(c.field, c.second_field), expected) << U8(c.text);
    if (expected > 0) {
      EXPECT_EQ(v.viewer.DataFile.Tell(), Plain().ends[static_cast<std::size_t>(expected) - 1]);
    }
  }
}

TEST(RealData, NextWalksToTheLastRecordAndPreviousBackToLineOne) {
  const PlainFile& plain = Plain();
  const int last = static_cast<int>(plain.lines.size());
  ViewerOnFile v(testing::RealRecordFile());
  v.viewer.SplitSearchTerms(plain.Field(0, 3));
  ASSERT_EQ(v.viewer.FindByReading(3, 0), 1);
  for (int k = 2; k <= last; ++k) {
    v.window.log.clear();
    v.viewer.Button3Click();
    ASSERT_EQ(v.viewer.RecordNumber, k);
    ASSERT_EQ(v.viewer.DataFile.Tell(), plain.ends[static_cast<std::size_t>(k) - 1]);
  }
  EXPECT_TRUE(v.window.enabled[Control::kButton3]);
  v.viewer.Button3Click();
  EXPECT_FALSE(v.window.enabled[Control::kButton3]);
  EXPECT_EQ(v.viewer.RecordNumber, last);

  for (int k = last - 1; k >= 1; --k) {
    v.window.log.clear();
    v.viewer.Button2Click();
    ASSERT_EQ(v.viewer.RecordNumber, k);
    // Standing after line k, which was read from its first byte.
    ASSERT_EQ(v.viewer.DataFile.Tell(), plain.ends[static_cast<std::size_t>(k) - 1]);
    ASSERT_EQ(std::string(v.viewer.FieldBuffer.AreaCodeText),
              plain.Field(static_cast<std::size_t>(k) - 1, 1));
  }
  EXPECT_EQ(U8(v.window.captions[Control::kLabel10]), "レコード位置＝ 1");
  EXPECT_TRUE(v.window.enabled[Control::kButton2]);
  v.viewer.Button2Click();
  EXPECT_FALSE(v.window.enabled[Control::kButton2]);
}

TEST(RealData, KanjiListingHoldsExactlyTheRecordsWithBothTerms) {
  struct Case {
    int prefecture;
    std::string first;
    std::string second;
  };
  const Case cases[] = {
      {12, "世田谷区", "奥沢"},
      {46, "与那国", ""},  // the prefecture at the file's end
      {0, "札幌市中央区", ""},
  };
  for (const Case& c : cases) {
    const PlainFile& plain = Plain();
    const std::string prefecture = PrefectureTable()[static_cast<std::size_t>(c.prefecture)];
    std::vector<std::string> expected;
    auto holds = [&](std::size_t i, const std::string& term) {
      return plain.Field(i, 8).find(term) != std::string::npos ||
             plain.Field(i, 9).find(term) != std::string::npos;
    };
    for (std::size_t i = 0; i < plain.lines.size(); ++i) {
      if (plain.Field(i, 7) != prefecture || !holds(i, Sj(c.first))) continue;
      if (!c.second.empty() && !holds(i, Sj(c.second))) continue;
      std::string code = plain.Field(i, 3);
      expected.push_back(code.insert(3, "-") + " " + prefecture + " " + plain.Field(i, 8) + " " +
                         plain.Field(i, 9));
    }
    ASSERT_FALSE(expected.empty());

    ViewerOnFile v(testing::RealRecordFile());
    v.window.SelectPrefecture(c.prefecture);
    v.viewer.SeekPrefecture();
    v.viewer.SplitSearchTerms(Sj(c.second.empty() ? c.first : c.first + "　" + c.second));
    EXPECT_EQ(v.viewer.ListByKanji(), static_cast<int>(expected.size())) << c.first;
    EXPECT_EQ(v.window.memo_lines, expected) << c.first;
  }
}

}  // namespace
}  // namespace novark::viewer
