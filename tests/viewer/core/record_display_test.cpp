// ShowRecord and ParseRecordFields on record lines given as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::FakeViewerWindow;
using testing::Sj;
using testing::U8;

// The second record line the converter writes for two constructed lines.
const std::string kLine = Sj(
    R"x(99998,"998  ","9999998","ﾄｳｷｮｳﾄ","ｼﾝｼﾞｭｸ","ｾﾝﾀｰ(1ﾁｮｳﾒ)","都","区","町",0,0,1,0,0,0,"TOUKIYOUTO","SINZIYUKU","SENTA(1TIYOUME)",89)x"
    "\n");

class RecordDisplay : public ::testing::Test {
 protected:
  std::string Caption(Control c) { return U8(window.captions[c]); }
  FakeViewerWindow window;
  Viewer viewer{window};
};

TEST_F(RecordDisplay, ShowRecordShowsQuotedFieldsTheHyphenAndThePosition) {
  ViewerState at_record_7;
  at_record_7.RecordNumber = 7;
  Viewer viewer(window, at_record_7);
  viewer.ShowRecord(kLine.c_str());
  EXPECT_EQ(Caption(Control::kLabel6), "\"999-9998\"");
  EXPECT_EQ(Caption(Control::kLabel7), "\"都\"");
  EXPECT_EQ(Caption(Control::kLabel8), "\"区\"");
  EXPECT_EQ(Caption(Control::kLabel9), "\"町\"");
  EXPECT_EQ(Caption(Control::kLabel10), "レコード位置＝ 7");
  EXPECT_STREQ(viewer.FieldBuffer.PostalCodeText, "\"9999998\"");  // no hyphen kept
  EXPECT_STREQ(viewer.FieldBuffer.AreaCodeText, "99998");
  EXPECT_STREQ(viewer.FieldBuffer.BackLinkText, "89");
  EXPECT_EQ(viewer.CurrentLineLength, static_cast<int>(kLine.size()) + 1);  // CR LF on disk
  EXPECT_EQ(viewer.PreviousLineLength, 91);
}

TEST_F(RecordDisplay, ARecordNumberBeyondThirtyOneBitsIsShownWhole) {
  ViewerState far;
  far.RecordNumber = (std::int64_t{1} << 31) + 5;
  Viewer viewer(window, far);
  viewer.ShowRecord(kLine.c_str());
  EXPECT_EQ(Caption(Control::kLabel10), "レコード位置＝ 2147483653");
}

TEST_F(RecordDisplay, ParseRecordFieldsLeavesQuotesOutAndShowsNothing) {
  EXPECT_EQ(viewer.ParseRecordFields(kLine.c_str()), static_cast<int>(kLine.size()) - 1);
  EXPECT_STREQ(viewer.FieldBuffer.PostalCodeText, "9999998");
  EXPECT_EQ(U8(viewer.FieldBuffer.PrefectureText), "都");
  EXPECT_EQ(U8(viewer.FieldBuffer.CityText), "区");
  EXPECT_EQ(U8(viewer.FieldBuffer.TownText), "町");
  EXPECT_STREQ(viewer.FieldBuffer.AreaCodeText, "99998");
  EXPECT_STREQ(viewer.FieldBuffer.BackLinkText, "89");
  EXPECT_EQ(viewer.CurrentLineLength, static_cast<int>(kLine.size()) + 1);
  EXPECT_EQ(viewer.PreviousLineLength, 91);
  EXPECT_TRUE(window.captions.empty());
}

TEST_F(RecordDisplay, ParsersOnUnusualLines) {
  struct Case {
    const char* name;
    std::string line;
    bool quote_aware;
    const char* area;
    const char* postal;
    const char* prefecture;
    const char* town;
    const char* back_link;
    int current_length;
    std::int64_t previous_length;
  };
  constexpr int kLineLength = -1;  // the line's length + 1: its bytes and CR LF on disk
  const Case cases[] = {
      {"a line feed alone", "\n", false, "", "", "", "", "", 2, 2},
      {"a line feed alone, quote-aware", "\n", true, "", "", "", "", "", 2, 2},
      {"the first record's back-link", "1,\"2\",\"3\",4,5,6,7,8,9,0,0,0,0,0,0,a,b,c,0\n", true, "1",
       "3", "7", "9", "0", kLineLength, 2},
      // An empty unquoted field 2 stores its comma and puts every later
      // field one number lower: field 4 lands in the postal code.
      {"an empty field 2", "1,,\"3\",\"4\",5,6,\"7\",\"8\",\"9\"\n", false, "1", "\"4\"", "\"8\"",
       "", "", kLineLength, 2},
      {"an empty field 2, quote-aware", "1,,\"3\",\"4\",5,6,\"7\",\"8\",\"9\"\n", true, "1", "4",
       "8", "", "", kLineLength, 2},
      // Two adjacent quotes are crossed: the fields after them keep their numbers.
      {"empty quoted fields", "1,\"\",\"3\",\"4\",\"\",\"6\",\"7\",\"8\",\"9\",0\n", true, "1", "3",
       "7", "9", "", kLineLength, 2},
      {"no line feed", "1,\"2\",\"3\"", true, "1", "3\"", "", "", "", kLineLength, 2},
      {"a comma before the NUL", "1,", false, "1", "", "", "", "", kLineLength, 2},
      {"a comma and quote before the NUL", "1,\"", true, "1", "", "", "", "", kLineLength, 2},
      // A skip that reaches the line feed ends the scan there: it is stored in
      // no field and not counted.
      {"a comma before the line feed", "1,2,\n", false, "1", "", "", "", "", kLineLength, 2},
      {"quotes and a comma before the line feed", "1,\"2\",\"\n", true, "1", "", "", "", "",
       kLineLength, 2},
      {"a huge back-link", "1,2,3,4,5,6,7,8,9,0,0,0,0,0,0,a,b,c,99999999999\n", true, "1", "3", "7",
       "9", "99999999999", kLineLength, 100000000001},
  };
  for (const Case& c : cases) {
    Viewer v(window);
    if (c.quote_aware) {
      // The count is the offset of the line feed (the line's length without one).
      EXPECT_EQ(v.ParseRecordFields(c.line.c_str()),
                static_cast<int>(std::min(c.line.find('\n'), c.line.size())))
          << c.name;
    } else {
      v.ShowRecord(c.line.c_str());
    }
    EXPECT_STREQ(v.FieldBuffer.AreaCodeText, c.area) << c.name;
    EXPECT_STREQ(v.FieldBuffer.PostalCodeText, c.postal) << c.name;
    EXPECT_STREQ(v.FieldBuffer.PrefectureText, c.prefecture) << c.name;
    EXPECT_STREQ(v.FieldBuffer.TownText, c.town) << c.name;
    EXPECT_STREQ(v.FieldBuffer.BackLinkText, c.back_link) << c.name;
    int current =
        c.current_length == kLineLength ? static_cast<int>(c.line.size()) + 1 : c.current_length;
    EXPECT_EQ(v.CurrentLineLength, current) << c.name;
    EXPECT_EQ(v.PreviousLineLength, c.previous_length) << c.name;
  }
  viewer.ShowRecord("\n");
  EXPECT_EQ(window.captions[Control::kLabel6], "-");
  EXPECT_EQ(window.captions[Control::kLabel9], "");
}

TEST_F(RecordDisplay, LongTownTextBreaksOnceBeforeItsSixtyFourthByte) {
  struct Case {
    std::size_t stored;  // the town as ShowRecord stores it, quotes included
    std::size_t break_at;
  };
  const Case cases[] = {{63, 0}, {64, 63}, {200, 63}};
  for (const Case& c : cases) {
    std::string town = "\"" + std::string(c.stored - 2, 'a') + "\"";
    std::string line = "1,2,3,4,5,6,7,8," + town + ",0\n";
    viewer.ShowRecord(line.c_str());
    std::string shown = window.captions[Control::kLabel9];
    std::string expected = town;
    if (c.break_at) expected.insert(c.break_at, "\n");
    EXPECT_EQ(shown, expected) << c.stored;
    EXPECT_EQ(std::string(viewer.FieldBuffer.TownText), expected) << c.stored;
  }
}

TEST_F(RecordDisplay, LongFieldsAreCutToTheirBuffersAtACharacterBoundary) {
  std::string city;
  for (int i = 0; i < 30; ++i) city += Sj("区");
  const std::string town(600, 'T');
  std::string line = "123456789012,\"2\",\"" + std::string(200, '9') +
                     "\",\"4\",\"5\",\"6\",\"7\",\"" + city + "\",\"" + town +
                     "\",0,0,0,0,0,0,\"a\",\"b\",\"c\",42\n";
  viewer.ParseRecordFields(line.c_str());
  EXPECT_STREQ(viewer.FieldBuffer.AreaCodeText, "123456789");
  EXPECT_EQ(std::string(viewer.FieldBuffer.PostalCodeText), std::string(119, '9'));
  EXPECT_EQ(std::string(viewer.FieldBuffer.CityText), city.substr(0, 38));  // 19 characters
  EXPECT_EQ(std::string(viewer.FieldBuffer.TownText), town.substr(0, 269));
  EXPECT_STREQ(viewer.FieldBuffer.BackLinkText, "42");

  viewer.ShowRecord(line.c_str());
  std::string shown = window.captions[Control::kLabel9];
  EXPECT_EQ(shown.size(), 269u);  // the line break included
  EXPECT_EQ(shown.substr(0, 64), "\"" + town.substr(0, 62) + "\n");
  EXPECT_EQ(window.captions[Control::kLabel6].size(), 120u);  // 119 bytes and the hyphen
}

}  // namespace
}  // namespace novark::viewer
