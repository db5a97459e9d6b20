// The viewer core on the bundled real list, converted, checked against a
// plain reading of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/search_terms.h"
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
      {17, 18, "SATUPORO", "SATUPORO", ""},
      {16, 17, "okinawaken yaeyama", "OKINAWAKEN", "YAEYAMA"},
      {18, 0, "kamiyama", "KAMIYAMA", ""},
      {5, 6, Sj("ｾﾀｶﾞﾔｸ ｵｸｻﾜ"), Sj("ｾﾀｶﾞﾔｸ"), Sj("ｵｸｻﾜ")},
      {6, 0, Sj("ﾖﾅｸﾞﾆ"), Sj("ﾖﾅｸﾞﾆ"), ""},
      {3, 0, "1000001", "1000001", ""},
      {3, 0, "9071801", "9071801", ""},
  };
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(testing::RealRecordFile()));
  ASSERT_EQ(cursor.CountRecords(), static_cast<std::int64_t>(Plain().lines.size()));
  for (const Case& c : cases) {
    const int expected = Plain().FirstMatch(c.field, c.term, c.second_field, c.second_term);
    const SplitTerms terms = SplitInput(c.text);
    EXPECT_EQ(cursor.FindFirst(MakeReadingQuery(c.field, c.second_field, terms.first, terms.second,
                                                terms.two_terms)),
              expected)
        << U8(c.text);
    if (expected > 0) {
      EXPECT_EQ(cursor.Tell(), Plain().ends[static_cast<std::size_t>(expected) - 1]);
    }
  }
}

// The window operations of a hit on `line`: the record panel, then the
// three browsing buttons.
const std::vector<std::string> kHitLog = {
    "caption Label6",  "caption Label7", "caption Label8", "caption Label9",
    "caption Label10", "enable Button2", "enable Button3", "enable Button4",
};

TEST(RealData, TypedInputFindsTheRecordPeopleMean) {
  // Each input finds the first line whose fields begin with what it stands
  // for in the file's own spelling; `kanji` is the start of that line's
  // field `kanji_field`, for the reader.
  struct Case {
    int field;
    int second_field;
    std::string typed;  // UTF-8, as the window hands it over
    std::string term;   // the file's spelling
    std::string second_term;
    int kanji_field;
    std::string kanji;
  };
  const Case cases[] = {
      {17, 18, "shinjuku", "SINZIYUKU", "", 8, "新宿区"},
      {16, 17, "tokyo", "TOUKIYOUTO", "", 7, "東京都"},
      {16, 17, "Kyoto", "KIYOUTOFU", "", 7, "京都府"},
      {16, 17, "hokkaido", "HOTUKAIDOU", "", 7, "北海道"},
      {16, 17, "ōsaka", "OOSAKAFU", "", 7, "大阪府"},
      {17, 18, "sapporo", "SATUPORO", "", 8, "札幌市"},
      {17, 18, "chiyoda", "TIYODA", "", 8, "千代田区"},
      {17, 18, "shibuya", "SIBUYA", "", 8, "渋谷区"},
      {17, 18, "tsukuba", "TUKUBA", "", 8, "つくば市"},
      {17, 18, "ryugasaki", "RIYUUGASAKI", "", 8, "龍ケ崎市"},
      {17, 18, "higashi-osaka", "HIGASIOOSAKA", "", 8, "東大阪市"},
      {17, 18, "kobe", "KOUBE", "", 8, "神戸市"},
      {18, 0, "jiyugaoka", "ZIYUUGAOKA", "", 9, "自由が丘"},
      {18, 0, "shimbashi", "SINBASI", "", 9, "新橋"},
      {17, 18, "meguro jiyugaoka", "MEGURO", "ZIYUUGAOKA", 8, "目黒区"},
      {5, 6, "しぶや", Sj("ｼﾌﾞﾔ"), "", 8, "渋谷区"},
      {5, 6, "シブヤ", Sj("ｼﾌﾞﾔ"), "", 8, "渋谷区"},
      {5, 6, "しんじゅく", Sj("ｼﾝｼﾞｭｸ"), "", 8, "新宿区"},
      {5, 6, "めぐろく　じゆうがおか", Sj("ﾒｸﾞﾛｸ"), Sj("ｼﾞﾕｳｶﾞｵｶ"), 8, "目黒区"},
      {3, 0, "150-0001", "1500001", "", 9, "神宮前"},
      {3, 0, "〒150-0001", "1500001", "", 9, "神宮前"},
      {3, 0, "１５０－０００１", "1500001", "", 9, "神宮前"},
      {3, 0, "150-0001 ", "1500001", "", 9, "神宮前"},
      {3, 0, "100-", "100", "", 7, "東京都"},
  };
  ViewerOnFile v(testing::RealRecordFile());
  for (const Case& c : cases) {
    const int expected = Plain().FirstMatch(c.field, c.term, c.second_field, c.second_term);
    ASSERT_GT(expected, 0) << c.typed;
    const std::size_t line = static_cast<std::size_t>(expected) - 1;
    EXPECT_EQ(Plain().Field(line, c.kanji_field).rfind(Sj(c.kanji), 0), 0u) << c.typed;

    v.window.log.clear();
    v.viewer.SplitSearchTerms(sjis::FromTypedUtf8(c.typed));
    EXPECT_EQ(v.viewer.FindByReading(c.field, c.second_field), expected) << c.typed;
    EXPECT_EQ(v.viewer.DataFile.Tell(), Plain().ends[line]) << c.typed;
    EXPECT_EQ(v.window.log, kHitLog) << c.typed;
  }
  EXPECT_TRUE(v.window.messages.empty());
}

TEST(RealData, InputThatReadsAsNoWordIsAMiss) {
  // Read as Hepburn, zzz would be TUTUZ (つつじが丘), kka TUKA, shh SIH; a
  // half-typed word still finds what it begins.
  struct Case {
    int field;
    std::string typed;
    int line;  // -1: a miss; 0: the first line the file's spelling finds
    std::string term;
  };
  const Case cases[] = {
      {18, "zzz", -1, ""},
      {18, "jjj", -1, ""},
      {18, "kka", -1, ""},
      {18, "shh", -1, ""},
      {18, "qq", -1, ""},
      {18, "x", -1, ""},
      {17, "zzz", -1, ""},
      {3, "100abc", -1, ""},
      {5, "ｓｈｉ", -1, ""},
      {17, "shinj", 0, "SINZI"},
      {18, "tsutsuji", 0, "TUTUZI"},
  };
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(testing::RealRecordFile()));
  for (const Case& c : cases) {
    const int expected = c.line < 0 ? -1 : Plain().FirstMatch(c.field, c.term);
    const std::string text = sjis::FromTypedUtf8(c.typed);
    const SplitTerms terms = SplitInput(text);
    EXPECT_EQ(
        cursor.FindFirst(MakeReadingQuery(c.field, 0, terms.first, terms.second, terms.two_terms)),
        expected)
        << c.field << " " << c.typed;
  }
}

TEST(RealData, WhatMatchesAsTypedStillFindsTheSameLine) {
  // The second reading of some of these would find an earlier line: tok
  // reads TO(U)K (東京都 before 徳島県), ono O(O)NO (大野市 before 小野市).
  struct Case {
    int field;
    int second_field;
    std::string text;  // Shift-JIS
    std::string term;
    std::string second_term;
  };
  const Case cases[] = {
      {17, 18, "SINZIYUKU", "SINZIYUKU", ""},
      {17, 18, "setagaya", "SETAGAYA", ""},
      {17, 18, "setagaya okusawa", "SETAGAYA", "OKUSAWA"},
      {16, 17, "toukiyouto tiyoda", "TOUKIYOUTO", "TIYODA"},
      {5, 6, Sj("ｾﾀｶﾞﾔ"), Sj("ｾﾀｶﾞﾔ"), ""},
      {5, 6, Sj("ｾﾀｶﾞﾔｸ　ｵｸｻﾜ"), Sj("ｾﾀｶﾞﾔｸ"), Sj("ｵｸｻﾜ")},
      {3, 0, "1500001", "1500001", ""},
      {3, 0, "150 0001", "150", ""},  // the second term has no field: 150 alone
      {16, 17, "tok", "TOK", ""},
      {17, 18, "ono", "ONO", ""},
      {17, 18, "kob", "KOB", ""},
      {17, 18, "katura", "KATURA", ""},
      {18, 0, "hoei", "HOEI", ""},
  };
  ViewerOnFile v(testing::RealRecordFile());
  for (const Case& c : cases) {
    const int expected = Plain().FirstMatch(c.field, c.term, c.second_field, c.second_term);
    ASSERT_GT(expected, 0) << U8(c.text);
    v.window.log.clear();
    v.viewer.SplitSearchTerms(c.text);
    EXPECT_EQ(v.viewer.FindByReading(c.field, c.second_field), expected) << U8(c.text);
    EXPECT_EQ(v.viewer.DataFile.Tell(), Plain().ends[static_cast<std::size_t>(expected) - 1]);
    EXPECT_EQ(v.window.log, kHitLog) << U8(c.text);
  }
  EXPECT_TRUE(v.window.messages.empty());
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

// The lines a listing finds, as Shift-JIS.
class ListedLines final : public ListingSink {
 public:
  void Listed(const FieldBuffer& fields) override {
    char line[kResultLineSize];
    lines.emplace_back(FormatListedLine(fields, line));
  }
  std::vector<std::string> lines;
};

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
      {0, "Ｆビレッジ", ""},  // full-width letters, compared as the bytes they are
      {4, "ＳＳ３０", "１階"},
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
    ASSERT_FALSE(expected.empty()) << c.first;

    RecordCursor cursor;
    ASSERT_TRUE(cursor.Open(testing::RealRecordFile()));
    ASSERT_TRUE(cursor.SeekPrefecture(prefecture));
    ListedLines listed;
    FieldBuffer fields;
    EXPECT_EQ(cursor.ListPrefecture(Sj(c.first), Sj(c.second), fields, listed).count,
              static_cast<std::int64_t>(expected.size()))
        << c.first;
    EXPECT_EQ(listed.lines, expected) << c.first;
  }

  // Containment is a byte search: letter case counts, for full-width
  // letters as for ASCII ones.
  RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(testing::RealRecordFile()));
  const std::pair<int, const char*> other_case[] = {{0, "ｆビレッジ"}, {4, "ｓｓ３０"}};
  for (const auto& [prefecture, term] : other_case) {
    ASSERT_TRUE(cursor.SeekPrefecture(PrefectureTable()[static_cast<std::size_t>(prefecture)]));
    ListedLines listed;
    FieldBuffer fields;
    EXPECT_EQ(cursor.ListPrefecture(Sj(term), {}, fields, listed).count, 0) << term;
  }
}

TEST(RealData, AFoldedListingFindsTheListsSpellingOfATypedVariant) {
  // Each typed spelling finds nothing as typed, and folded exactly the
  // records that the list's spelling finds as typed.
  const struct {
    int prefecture;
    const char* typed;
    const char* listed;
  } cases[] = {
      {11, "鎌ヶ谷", "鎌ケ谷"},  // 千葉県
      {12, "霞ヶ関", "霞が関"},  // 東京都
      {25, "槙島", "槇島"},      // 京都府
      {0, "北1条西", "北一条西"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string& prefecture = PrefectureTable()[static_cast<std::size_t>(c.prefecture)];
    RecordCursor cursor;
    ASSERT_TRUE(cursor.Open(testing::RealRecordFile()));
    auto list = [&](const char* term, bool folded) {
      EXPECT_TRUE(cursor.SeekPrefecture(prefecture));
      ListedLines listed;
      FieldBuffer fields;
      cursor.ListPrefecture(Sj(term), {}, fields, listed, folded);
      return listed.lines;
    };
    EXPECT_TRUE(list(c.typed, false).empty());
    const std::vector<std::string> expected = list(c.listed, false);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(list(c.typed, true), expected);
  }
}

}  // namespace
}  // namespace novark::viewer
