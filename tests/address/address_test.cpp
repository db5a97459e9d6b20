// Areas of a postal code and their romanized addresses, on the bundled real
// list and on a few constructed lines. The expected texts of the real areas
// were read off KEN_ALL.CSV by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "address/postal_area.h"
#include "address/postal_lookup.h"
#include "address/romanized_address.h"
#include "converter/core/convert.h"
#include "converter/core/input_file.h"
#include "tests/address/record_lines.h"
#include "tests/support/record_files.h"
#include "tests/support/recording_conversion_window.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {
namespace {

using testing::ConvertLines;
using testing::ReadBytes;
using testing::RealRecordFile;
using testing::Sj;
using testing::U8;

const std::vector<NumberedLine>& RealLines() {
  static const std::vector<NumberedLine> lines = RecordLines(RealRecordFile());
  return lines;
}

// The UTF-8 edition of the same list (data/utf_ken_all.zip), which writes
// every town on one line, converted as users convert it.
std::vector<NumberedLine> Utf8EditionLines() {
  const std::string output = testing::TestDirectory() + "/utf8_edition.csv";
  converter::OpenedInput input =
      converter::OpenInput(NOVARK_TEST_DATA "/../../data/utf_ken_all.zip");
  EXPECT_EQ(input.kind, converter::InputKind::kUtf8Zip);
  if (!input.accepted()) return {};
  converter::TextReader reader(std::move(input.source));
  converter::TextWriter writer(converter::OpenFileSink(output));
  testing::RecordingConversionWindow window;
  EXPECT_EQ(converter::ConvertFile(reader, writer, window).result,
            converter::ConversionResult::kCompleted);
  return RecordLines(output);
}

// The areas of one postal code in the real list.
std::vector<PostalArea> RealAreas(const std::string& code) {
  static const std::map<std::string, std::vector<NumberedLine>> by_code = [] {
    std::map<std::string, std::vector<NumberedLine>> out;
    for (const NumberedLine& line : RealLines()) {
      if (auto fields = ParseAddressFields(line.text)) out[fields->postal_code].push_back(line);
    }
    return out;
  }();
  auto it = by_code.find(code);
  return it == by_code.end() ? std::vector<PostalArea>() : GroupAreas(it->second);
}

TEST(HepburnKanaTest, SpellsReadingsAsPassportsDo) {
  const struct {
    const char* kana;
    const char* hepburn;
  } cases[] = {
      {"ｲｹｼﾞﾘ", "ikejiri"},
      {"ﾁﾄｾ", "chitose"},
      {"ﾂﾂﾞｷ", "tsuzuki"},
      {"ﾌｸｵｶ", "fukuoka"},
      {"ﾁﾞ", "ji"},
      {"ｦ", "o"},
      {"ｼﾝﾊﾞｼ", "shimbashi"},
      {"ﾅﾝﾊﾞ", "namba"},  // ﾝ before b, m, p
      {"ｸﾞﾝﾏ", "gumma"},
      {"ｼﾝﾍﾟｲ", "shimpei"},
      {"ｼﾝｵｵｸﾎﾞ", "shinokubo"},
      {"ｹﾝｲﾁ", "kenichi"},  // no apostrophe
      {"ｵｵｻｶ", "osaka"},
      {"ﾄｳｷｮｳ", "tokyo"},  // long vowels once
      {"ｷｭｳｼｭｳ", "kyushu"},
      {"ｸｳｺｳ", "kuko"},
      {"ｵｵﾄﾞｵﾘ", "odori"},
      {"ｺｵﾘﾔﾏ", "koriyama"},
      {"ﾆｲｶﾞﾀ", "niigata"},
      {"ﾒｲｴｷ", "meieki"},  // ii and ei stay
      {"ｾﾝﾀｰ", "senta"},
      {"ｻｯﾎﾟﾛ", "sapporo"},
      {"ﾊｯﾁｮｳﾎﾞﾘ", "hatchobori"},
      {"ｼﾞｭｳﾆｼｮ", "junisho"},
      {"ﾁｬﾔﾏﾁ", "chayamachi"},
      {"ﾘｮｳｺﾞｸ", "ryogoku"},
      {"ﾌｧﾐﾘｰ", "famiri"},
      {"ｳｨﾝｸﾞ", "wingu"},
      {"ｷﾀ1ｼﾞｮｳﾆｼ", "kita1jonishi"},
      {"ｺｳ､ｵﾂ(ｺｾ)", "ko otsu(kose)"},
      {"ﾔﾏﾄ･ｺｵﾘﾔﾏ", "yamato-koriyama"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HepburnKana(Sj(c.kana)), c.hepburn) << c.kana;
  }
  // A kanji in a reading, or a stray byte, still gives printable ASCII.
  EXPECT_EQ(HepburnKana(Sj("ｱ東") + "\x01"), "a??");
}

// One row per real area: its postal code, then what the area must read.
struct RealArea {
  const char* code;
  const char* town;
  const char* note;
  const char* town_kana;
  const char* romanized;
  int lines;
  long record;
};

TEST(PostalAreaTest, RealAreasReadAsTheListMeansThem) {
  const RealArea areas[] = {
      // A town over three lines: name and whole note joined, kanji and kana.
      {"0660005", "協和",
       "（８８－２、２７１－１０、３４３－２、４０４－１、４２７－３、４３１－１２、４４３－６、"
       "６０８－２、６４１－８、８１４、８４２－５、１１３７－３、１３９２、１６５７、１７５２番地"
       "）",
       "ｷｮｳﾜ", "Kyowa, Chitose-shi, Hokkaido 066-0005", 3, 3092},
      // Two lines that each write the short reading whole.
      {"6028134", "一町目",
       "（大宮通椹木町下る、大宮通丸太町上る、椹木町通大宮西入、丸太町通大宮東入）", "ｲｯﾁｮｳﾒ",
       "1-chome, Kamigyo-ku, Kyoto-shi, Kyoto 602-8134", 2, 78589},
      {"1540001", "池尻", "", "ｲｹｼﾞﾘ", "Ikejiri, Setagaya-ku, Tokyo 154-0001", 1, 39859},
      {"3890111", "長倉", "", "ﾅｶﾞｸﾗ", "Nagakura, Karuizawa-machi, Kitasaku-gun, Nagano 389-0111",
       1, 59412},
      {"0600042", "大通西", "（１～１９丁目）", "ｵｵﾄﾞｵﾘﾆｼ",
       "Odorinishi, Chuo-ku, Sapporo-shi, Hokkaido 060-0042", 1, 4},
      {"4506201", "名駅ミッドランドスクエア", "（高層棟）（１階）", "ﾒｲｴｷﾐｯﾄﾞﾗﾝﾄﾞｽｸｴｱ",
       "Meieki Midland Square 1F, Nakamura-ku, Nagoya-shi, Aichi 450-6201", 1, 66860},
      {"1050004", "新橋", "", "ｼﾝﾊﾞｼ", "Shimbashi, Minato-ku, Tokyo 105-0004", 1, 38224},
      {"5420076", "難波", "", "ﾅﾝﾊﾞ", "Namba, Chuo-ku, Osaka-shi, Osaka 542-0076", 1, 85817},
      {"1040032", "八丁堀", "", "ﾊｯﾁｮｳﾎﾞﾘ", "Hatchobori, Chuo-ku, Tokyo 104-0032", 1, 37707},
      // The special texts: a note, and no town of the area's own ...
      {"0600000", "", "以下に掲載がない場合", "", "Chuo-ku, Sapporo-shi, Hokkaido 060-0000", 1, 1},
      {"1000301", "", "利島村一円", "", "Toshima-mura, Tokyo 100-0301", 1, 41262},
      {"3060433", "", "境町の次に番地がくる場合", "", "Sakai-machi, Sashima-gun, Ibaraki 306-0433",
       1, 27140},
      // ... but a town of the municipality named before them is a town,
      {"8572427", "大島町", "大島町の次に番地がくる場合", "ｵｵｼﾏﾁｮｳ",
       "Oshimacho, Saikai-shi, Nagasaki 857-2427", 1, 117572},
      // and so is a town named 一円.
      {"5220317", "一円", "", "ｲﾁｴﾝ", "Ichien, Taga-cho, Inukami-gun, Shiga 522-0317", 1, 78164},
      // 村 read son, 町 read cho, as the readings say.
      {"9013601", "", "渡名喜村一円", "", "Tonaki-son, Shimajiri-gun, Okinawa 901-3601", 1, 124731},
      {"7613110", "", "直島町一円", "", "Naoshima-cho, Kagawa-gun, Kagawa 761-3110", 1, 108287},
      // Names that hold their unit's reading: ｼｽﾞｵｶｼｱｵｲｸ, ｷﾀｸﾞﾝﾏｸﾞﾝ, ﾋﾛｼﾏｼ.
      {"4200001", "井宮町", "", "ｲﾉﾐﾔﾁｮｳ", "Inomiyacho, Aoi-ku, Shizuoka-shi, Shizuoka 420-0001", 1,
       63207},
      {"3703503", "新井", "", "ｱﾗｲ", "Arai, Shinto-mura, Kitagunma-gun, Gunma 370-3503", 1, 30161},
      {"7311142", "安佐町飯室", "", "ｱｻﾁｮｳｲﾑﾛ",
       "Asacho Imuro, Asakita-ku, Hiroshima-shi, Hiroshima 731-1142", 1, 102583},
  };
  for (const RealArea& expected : areas) {
    SCOPED_TRACE(expected.code);
    const std::vector<PostalArea> found = RealAreas(expected.code);
    ASSERT_EQ(found.size(), 1u);
    const PostalArea& area = found[0];
    EXPECT_EQ(U8(area.town), expected.town);
    EXPECT_EQ(U8(area.note), expected.note);
    EXPECT_EQ(U8(area.town_kana), expected.town_kana);
    EXPECT_EQ(area.romanized_address, expected.romanized);
    EXPECT_EQ(area.line_count, expected.lines);
    EXPECT_EQ(area.record, expected.record);
  }
}

TEST(PostalAreaTest, SplitTownKeepsItsWholeReadingAndRomaji) {
  const std::vector<PostalArea> found = RealAreas("0660005");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(U8(found[0].town_whole),
            "協和（８８－２、２７１－１０、３４３－２、４０４－１、４２７－３、４３１－１２、"
            "４４３－６、６０８－２、６４１－８、８１４、８４２－５、１１３７－３、１３９２、"
            "１６５７、１７５２番地）");
  EXPECT_EQ(U8(found[0].town_kana_whole),
            "ｷｮｳﾜ(88-2､271-10､343-2､404-1､427-3､431-12､443-6､608-2､641-8､814､842-5､1137-3､"
            "1392､1657､1752ﾊﾞﾝﾁ)");
  EXPECT_TRUE(found[0].town_romaji_whole.starts_with("KIYOUWA(88-2")) << found[0].town_romaji_whole;
  EXPECT_NE(found[0].town_romaji_whole.find("1752BANTI)"), std::string::npos);
  EXPECT_EQ(found[0].town_romaji, "KIYOUWA");
  EXPECT_EQ(U8(found[0].city), "千歳市");
  EXPECT_EQ(found[0].city_romaji, "TITOSESI");
}

TEST(PostalAreaTest, EveryAreaOfACodeInFileOrder) {
  const std::vector<PostalArea> found = RealAreas("0791571");
  const char* towns[] = {"山部西１２線", "山部西１３線", "山部西１４線", "山部西１５線",
                         "山部西１６線", "山部西１７線", "山部西１８線", "山部西１９線"};
  ASSERT_EQ(found.size(), std::size(towns));
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(U8(found[i].town), towns[i]);
    EXPECT_EQ(found[i].record, 3386 + static_cast<long>(i));
  }
  EXPECT_EQ(found[7].romanized_address, "Yamabenishi 19-sen, Furano-shi, Hokkaido 079-1571");
}

TEST(PostalAreaTest, WholeRealListGroupsIntoTheTownsOfTheUtf8Edition) {
  AreaGrouper grouper;
  long areas = 0;
  long joined = 0;
  long remarks = 0;
  auto count = [&](const PostalArea& area) {
    ++areas;
    if (area.line_count > 1) ++joined;
    if (area.note.find(Sj("一致しません")) != std::string::npos) ++remarks;
    const std::string code = HyphenatedPostalCode(area.postal_code);
    EXPECT_TRUE(area.romanized_address.ends_with(" " + code)) << area.record;
    for (char c : area.romanized_address) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << area.record;
  };
  for (const NumberedLine& line : RealLines()) {
    if (auto area = grouper.Add(line.text, line.record)) count(*area);
  }
  if (auto area = grouper.Finish()) count(*area);
  EXPECT_EQ(areas, 124511);  // the UTF-8 edition's lines
  EXPECT_EQ(joined, 208);
  EXPECT_EQ(remarks, 0);  // readings and kanji agree in every unit of this list
}

TEST(PostalAreaTest, JoinedTownsAreTheUtf8EditionsTownsToTheByte) {
  const std::vector<PostalArea> areas = GroupAreas(RealLines());
  const std::vector<NumberedLine> edition = Utf8EditionLines();
  ASSERT_EQ(areas.size(), edition.size());
  long different = 0;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const std::optional<AddressFields> line = ParseAddressFields(edition[i].text);
    ASSERT_TRUE(line) << i;
    const bool same = areas[i].postal_code == line->postal_code &&
                      areas[i].town_whole == line->town &&
                      areas[i].town_kana_whole == line->town_kana;
    if (!same && ++different <= 5) {
      ADD_FAILURE() << areas[i].record << ": " << U8(areas[i].town_whole) << " / "
                    << U8(areas[i].town_kana_whole) << " | " << U8(line->town) << " / "
                    << U8(line->town_kana);
    }
  }
  EXPECT_EQ(different, 0);
}

TEST(PostalAreaTest, JoinsOnlyConsecutiveLinesOfOneCode) {
  const std::string path = ConvertLines({
      R"x(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(1-","北海道","千歳市","協和（１－",1,0,0,0,0,0)x",
      // Another code: the open parenthesis does not reach it.
      R"x(01224,"066  ","0660006","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(2ﾊﾞﾝﾁ)","北海道","千歳市","協和（２番地）",1,0,0,0,0,0)x",
      R"x(01224,"066  ","0660006","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ﾗﾝｺｼ","北海道","千歳市","蘭越",1,0,0,0,0,0)x",
  });
  const std::vector<NumberedLine> lines = RecordLines(path);
  std::vector<PostalArea> areas = GroupAreas(lines);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(U8(areas[0].note), "（１－");
  EXPECT_EQ(U8(areas[1].town), "協和");
  EXPECT_EQ(areas[2].romanized_address, "Rankoshi, Chitose-shi, Hokkaido 066-0006");

  // A gap in the record numbers ends an area too.
  areas = GroupAreas({lines[1], {lines[0].text, 5}, {lines[0].text, 7}});
  EXPECT_EQ(areas.size(), 3u);
  // Lines that are no record lines are passed over.
  areas = GroupAreas({{"no,record", 1}, lines[2]});
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].record, 3);
}

// A parenthesis that never closes (a crafted file) joins no more than
// kMostLinesJoined lines: each line after them is an area of its own, so
// that time and memory stay in proportion to the lines.
TEST(PostalAreaTest, AParenthesisThatNeverClosesJoinsABoundedNumberOfLines) {
  const std::string open_line =
      R"x(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(1-","北海道","千歳市","協和（１－",1,0,0,0,0,0)x";
  const std::string path = ConvertLines({open_line});
  const std::string text = RecordLines(path).at(0).text;
  const long kLines = 1000;
  std::vector<NumberedLine> lines;
  for (long record = 1; record <= kLines; ++record) lines.push_back({text, record});
  lines.push_back(
      {RecordLines(
           ConvertLines(
               {R"x(01224,"066  ","0660006","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ﾗﾝｺｼ","北海道","千歳市","蘭越",1,0,0,0,0,0)x"}))
           .at(0)
           .text,
       kLines + 1});

  const std::vector<PostalArea> areas = GroupAreas(lines);
  const long joined = static_cast<long>(kMostLinesJoined);
  ASSERT_EQ(areas.size(), static_cast<std::size_t>(kLines - joined + 1 + 1));
  EXPECT_EQ(areas[0].record, 1);
  EXPECT_EQ(areas[1].record, joined + 1);
  EXPECT_EQ(areas[areas.size() - 2].record, kLines);
  EXPECT_EQ(U8(areas.back().town), "蘭越");  // the next code is an area as ever
  std::size_t longest = 0;
  for (const PostalArea& area : areas) longest = std::max(longest, area.note.size());
  EXPECT_LE(longest, kMostLinesJoined * text.size());
}

TEST(PostalAreaTest, ReadingsThatDisagreeWithTheKanjiAreNotedNotGuessed) {
  const std::string path = ConvertLines({
      // 町 read ｿﾝ: no unit word; the note says why.
      R"x(20321,"38901","3890111","ﾅｶﾞﾉｹﾝ","ｷﾀｻｸｸﾞﾝｶﾙｲｻﾞﾜｿﾝ","ﾅｶﾞｸﾗ(1ﾊﾞﾝﾁ)","長野県","北佐久郡軽井沢町","長倉（１番地）",0,0,0,0,0,0)x",
      // 県 without ｹﾝ, and a county whose reading has no ｸﾞﾝ.
      R"x(20321,"38901","3890112","ﾅｶﾞﾉ","ｷﾀｻｸｶﾙｲｻﾞﾜﾏﾁ","ﾅｶﾞｸﾗ","長野県","北佐久郡軽井沢町","長倉",0,0,0,0,0,0)x",
      // A reading that two cuts fit, of a name whose reading is not known.
      R"x(99999,"999  ","9999999","ｱｲﾁｹﾝ","ｼｼｼｼｸ","ｱｲ","愛知県","四四市四区","愛",0,0,0,0,0,0)x",
  });
  const std::vector<PostalArea> areas = GroupAreas(RecordLines(path));
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].romanized_address, "Nagakura, Kitasakugunkaruizawason, Nagano 389-0111");
  EXPECT_EQ(U8(areas[0].note), "（１番地） 読みと漢字で市区町村の単位が一致しません");
  EXPECT_EQ(areas[1].romanized_address, "Nagakura, Kitasakukaruizawamachi, Nagano 389-0112");
  EXPECT_EQ(U8(areas[1].note),
            "読みと漢字で市区町村の単位が一致しません、読みと漢字で都道府県の単位が一致しません");
  EXPECT_EQ(areas[2].romanized_address, "Ai, Shishishishiku, Aichi 999-9999");
  EXPECT_EQ(U8(areas[2].note), "市区町村の読みの区切りが一つに決まりません");
}

TEST(PostalAreaTest, AddressesOfARecordLineForTheRecordPanel) {
  for (const NumberedLine& line : RealLines()) {
    if (line.record == 39859 || line.record == 4) {
      const bool ikejiri = line.record == 39859;
      EXPECT_EQ(RomanizedAddressOfLine(line.text),
                ikejiri ? "Ikejiri, Setagaya-ku, Tokyo 154-0001"
                        : "Odorinishi, Chuo-ku, Sapporo-shi, Hokkaido 060-0042");
      EXPECT_EQ(U8(KanjiAddressOfLine(line.text)),
                ikejiri ? "〒154-0001 東京都世田谷区池尻" : "〒060-0042 北海道札幌市中央区大通西");
    }
  }
  EXPECT_EQ(RomanizedAddressOfLine("not a record line"), "");
  EXPECT_EQ(KanjiAddressOfLine(""), "");
  // One line of a split town, by itself: its name, and the note as far as
  // that line goes.
  std::optional<PostalArea> part = AreaOfLine(RealLines()[3091].text, 3092);
  ASSERT_TRUE(part);
  EXPECT_EQ(U8(part->town), "協和");
  EXPECT_EQ(U8(part->note), "（８８－２、２７１－１０、３４３－２、４０４－１、４２７－");
  // The whole town, for any of its lines.
  const std::vector<PostalArea> areas = RealAreas("0660005");
  for (long record : {3092L, 3093L, 3094L}) {
    const PostalArea* area = AreaContaining(areas, record);
    ASSERT_NE(area, nullptr) << record;
    EXPECT_EQ(U8(KanjiAddress(*area)), "〒066-0005 北海道千歳市協和");
    EXPECT_EQ(area->romanized_address, "Kyowa, Chitose-shi, Hokkaido 066-0005");
  }
  EXPECT_EQ(AreaContaining(areas, 3095), nullptr);
  EXPECT_EQ(AreaContaining(areas, 3091), nullptr);
}

// A line found or listed by itself reads its area from the lines of its code
// around it: every line of a split town gives the whole town, and the cursor
// is left on the line.
TEST(PostalLookupTest, EveryLineOfASplitTownGivesItsArea) {
  viewer::RecordCursor cursor;
  ASSERT_TRUE(cursor.Open(RealRecordFile()));
  const viewer::ReadingQuery query{3, 0, "0660005", {}};
  ASSERT_EQ(cursor.FindFirst(query), 3092);
  for (long record : {3092L, 3093L, 3094L}) {
    ASSERT_EQ(cursor.record(), record);
    const std::string line = cursor.line_buffer();
    const std::optional<PostalArea> area = AreaAround(cursor);
    ASSERT_TRUE(area) << record;
    EXPECT_EQ(area->record, 3092);
    EXPECT_EQ(area->line_count, 3);
    EXPECT_EQ(U8(area->town), "協和");
    EXPECT_EQ(area->romanized_address, "Kyowa, Chitose-shi, Hokkaido 066-0005");
    EXPECT_EQ(cursor.record(), record);
    EXPECT_EQ(cursor.line_buffer(), line);
    cursor.Next();
  }
  // The other lines of a code are areas of their own; the file's first line
  // has none before it.
  ASSERT_EQ(cursor.FindFirst({3, 0, "0791571", {}}), 3386);
  ASSERT_TRUE(cursor.Next());
  std::optional<PostalArea> area = AreaAround(cursor);
  ASSERT_TRUE(area);
  EXPECT_EQ(area->romanized_address, "Yamabenishi 13-sen, Furano-shi, Hokkaido 079-1571");
  ASSERT_EQ(cursor.FindFirst({3, 0, "0600000", {}}), 1);
  area = AreaAround(cursor);
  ASSERT_TRUE(area);
  EXPECT_EQ(area->romanized_address, "Chuo-ku, Sapporo-shi, Hokkaido 060-0000");
}

}  // namespace
}  // namespace novark::address
