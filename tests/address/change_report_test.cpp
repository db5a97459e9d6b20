// The change report between two lists: a copy of the bundled real list with
// the edits a month brings, compared with the list itself, and the matching of
// areas that share an identity.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <random>
#include <string>
#include <vector>

#include "address/change_report.h"
#include "address/list_alignment.h"
#include "address/list_text.h"
#include "tests/support/record_files.h"

namespace novark::address {
namespace {

using testing::ReadBytes;
using testing::Sj;

// The lines of a list or record file (Shift-JIS, without CR LF, up to an end mark).
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string bytes = ReadBytes(path);
  for (std::size_t at = 0; at < bytes.size() && bytes[at] != '\x1A';) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

const std::vector<std::string>& RealList() {
  static const std::vector<std::string> lines = Lines(NOVARK_REAL_LIST);
  return lines;
}

ListAreas AreasOf(const std::vector<std::string>& lines) {
  ListAreas areas;
  for (const std::string& line : lines) areas.AddLine(line);
  areas.Finish();
  return areas;
}

// Replaces `from` by `to` (UTF-8) in line `number` (1-based) of the copy.
void Edit(std::vector<std::string>& lines, std::size_t number, std::string_view from,
          std::string_view to) {
  std::string& line = lines.at(number - 1);
  const std::size_t at = line.find(Sj(from));
  ASSERT_NE(at, std::string::npos) << number << ": " << from;
  line.replace(at, Sj(from).size(), Sj(to));
}

const ReportSide kOldSide{"KEN_ALL.CSV", "2026年5月26日"};
const ReportSide kNewSide{"KEN_ALL_new.CSV", ""};

// The report of two lists read whole, every area of both compared.
std::string WholeListReport(const std::vector<std::string>& old_lines,
                            const std::vector<std::string>& new_lines) {
  const ListAreas old_list = AreasOf(old_lines);
  const ListAreas new_list = AreasOf(new_lines);
  return ChangeReportText(CompareLists(old_list, new_list), old_list, new_list, kOldSide, kNewSide);
}

std::string Joined(const std::vector<std::string>& lines, std::string_view line_end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(line_end);
  return text;
}

std::string TextReport(ListText old_text, ListText new_text) {
  const ListComparison comparison = CompareListTexts(old_text, new_text);
  return ChangeReportText(comparison.report, comparison.old_areas, comparison.new_areas, kOldSide,
                          kNewSide);
}

// The report as the programs make it: the texts compared where they differ.
// Checked against the report of the whole lists, every area compared.
std::string Report(const std::vector<std::string>& old_lines,
                   const std::vector<std::string>& new_lines) {
  const std::string old_text = Joined(old_lines);
  const std::string new_text = Joined(new_lines);
  std::string report = TextReport(ListText::OfBytes(old_text), ListText::OfBytes(new_text));
  EXPECT_EQ(report, WholeListReport(old_lines, new_lines));
  return report;
}

// ListAreas reads areas without building them; what it reads must be what
// AreaGrouper (and so novark-cli code) reads, line for line.
void ExpectTheAreasOfTheGrouper(const std::vector<std::string>& lines) {
  std::vector<NumberedLine> numbered;
  for (const std::string& line : lines) {
    numbered.push_back({line, static_cast<long>(numbered.size()) + 1});
  }
  const std::vector<PostalArea> grouped = GroupAreas(numbered);
  const ListAreas read = AreasOf(lines);
  ASSERT_EQ(read.size(), grouped.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    const PostalArea& area = grouped[i];
    ASSERT_EQ(read.Record(i), area.record) << i;
    ASSERT_EQ(read.PostalCode(i), area.postal_code) << area.record;
    ASSERT_EQ(read.Prefecture(i), area.prefecture) << area.record;
    ASSERT_EQ(read.City(i), area.city) << area.record;
    ASSERT_EQ(read.Town(i), area.town) << area.record;
    ASSERT_EQ(read.TownWhole(i), area.town_whole) << area.record;
    ASSERT_EQ(read.Reading(i),
              area.prefecture_kana + " " + area.city_kana + " " + area.town_kana_whole)
        << area.record;
  }
}

TEST(ChangeReportTest, ReadsTheAreasAsTheAreaGrouperDoes) {
  ExpectTheAreasOfTheGrouper(RealList());
  ExpectTheAreasOfTheGrouper(Lines(testing::RealRecordFile()));
  // Lines of no list between and around a split town, a parenthesis never
  // closed, a code that changes within one.
  ExpectTheAreasOfTheGrouper({
      "",
      Sj(R"(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(1-","北海道","千歳市","協和（１－",1,0,0,0,0,0)"),
      "no,record",
      Sj(R"(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(1-","北海道","千歳市","２番地）",1,0,0,0,0,0)"),
      Sj(R"(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(1-","北海道","千歳市","協和（（３",1,0,0,0,0,0)"),
      Sj(R"(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(1-","北海道","千歳市","４）",1,0,0,0,0,0)"),
      Sj(R"x(01224,"066  ","0660006","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","5)","北海道","千歳市","５）",1,0,0,0,0,0)x"),
      "1,2,3,4,5,6,7,8",
      "1,2,3,4,5,6,7,8,9",
  });
}

TEST(ChangeReportTest, EditsOfTheRealListAreReportedAreaByArea) {
  std::vector<std::string> edited = RealList();
  // Edits in place first, by line number of the real list.
  Edit(edited, 4, "（１～１９丁目）", "（１～２０丁目）");  // a note
  Edit(edited, 3093, "４３１－１２", "４３１－１３");       // a split town's second line
  Edit(edited, 5360, "（岐阜）", "（岐阜県）");             // one of five 幾寅 of 079-2403
  Edit(edited, 37707, "\"1040032\"", "\"1040099\"");        // 八丁堀 moves to another code
  Edit(edited, 38224, "\"ｼﾝﾊﾞｼ\"", "\"ｼﾝﾊﾞｼﾏﾁ\"");          // a reading
  // Then the lines removed and added, from the bottom up.
  edited.erase(edited.begin() + (39859 - 1));  // 池尻 of 154-0001
  edited.insert(
      edited.begin() + 37242,
      Sj(R"(13101,"100  ","1000099","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｼﾝﾏﾁ","東京都","千代田区","新町",0,0,0,0,0,0)"));

  const std::string kyowa_old =
      "（８８－２、２７１－１０、３４３－２、４０４－１、４２７－３、４３１－１２、４４３－６、"
      "６０８－２、６４１－８、８１４、８４２－５、１１３７－３、１３９２、１６５７、１７５２番地"
      "）";
  std::string kyowa_new = kyowa_old;
  kyowa_new.replace(kyowa_new.find("４３１－１２"), std::string("４３１－１２").size(),
                    "４３１－１３");
  EXPECT_EQ(Report(RealList(), edited),
            "追加 2, 削除 2, 変更 4\n"
            "前回: KEN_ALL.CSV (データ: 2026年5月26日)\n"
            "今回: KEN_ALL_new.CSV\n"
            "\n"
            "北海道: 追加 0, 削除 0, 変更 3\n"
            "東京都: 追加 2, 削除 2, 変更 1\n"
            "\n"
            "変更 〒060-0042 北海道札幌市中央区大通西: 注記 （１～１９丁目） → （１～２０丁目）\n"
            "変更 〒066-0005 北海道千歳市協和: 注記 " +
                kyowa_old + " → " + kyowa_new +
                "\n"
                "変更 〒079-2403 北海道空知郡南富良野町幾寅: 注記 （岐阜） → （岐阜県）\n"
                "追加 〒100-0099 東京都千代田区新町\n"
                "追加 〒104-0099 東京都中央区八丁堀\n"
                "削除 〒104-0032 東京都中央区八丁堀\n"
                "削除 〒154-0001 東京都世田谷区池尻\n"
                "変更 〒105-0004 東京都港区新橋: 読み ﾄｳｷｮｳﾄ ﾐﾅﾄｸ ｼﾝﾊﾞｼ → ﾄｳｷｮｳﾄ ﾐﾅﾄｸ ｼﾝﾊﾞｼﾏﾁ\n");
}

// A town split over three lines, changed in any one of them, is one area
// changed: the comparison reads the whole town, not the line alone.
TEST(ChangeReportTest, ASplitTownChangedInAnyOfItsLinesIsOneChangedArea) {
  for (std::size_t line : {3092, 3093, 3094}) {
    SCOPED_TRACE(line);
    std::vector<std::string> edited = RealList();
    Edit(edited, line, "－", "ー");
    const std::string report = Report(RealList(), edited);
    EXPECT_TRUE(report.starts_with("追加 0, 削除 0, 変更 1\n")) << report;
    EXPECT_NE(report.find("変更 〒066-0005 北海道千歳市協和: 注記 （８８"), std::string::npos)
        << report;
  }
}

TEST(ChangeReportTest, AListEqualsItsRecordFileAndItself) {
  const ListAreas list = AreasOf(RealList());
  const ListAreas records = AreasOf(Lines(testing::RealRecordFile()));
  ASSERT_EQ(list.size(), 124511u);
  const ChangeReport report = CompareLists(records, list);
  EXPECT_FALSE(report.totals.any());
  EXPECT_TRUE(report.changes.empty());
  EXPECT_TRUE(report.prefectures.empty());
  EXPECT_EQ(ChangeReportText(report, records, list, {"NOVARK2.CSV", ""}, {"KEN_ALL.CSV", ""}),
            "追加 0, 削除 0, 変更 0\n前回: NOVARK2.CSV\n今回: KEN_ALL.CSV\n");
}

// The texts compared only where they differ give the report of the whole
// lists: random months of edits to the real list (lines removed, added,
// changed before or after field 9, moved, swapped, split towns cut), read
// from memory and from files, with CR LF or LF, and a record file against
// a list.
TEST(ChangeReportTest, ComparingWhereTheTextsDifferGivesTheWholeListsReport) {
  std::mt19937 random(2026);
  const std::vector<std::string>& real = RealList();
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // The lines of the towns the list splits, where half the edits fall.
  std::vector<std::size_t> split_lines;
  {
    std::vector<NumberedLine> numbered;
    for (const std::string& line : real) {
      numbered.push_back({line, static_cast<long>(numbered.size())});
    }
    for (const PostalArea& area : GroupAreas(numbered)) {
      for (int k = 0; area.line_count > 1 && k < area.line_count; ++k) {
        split_lines.push_back(static_cast<std::size_t>(area.record) + static_cast<std::size_t>(k));
      }
    }
  }
  for (int month = 0; month < 6; ++month) {
    SCOPED_TRACE(month);
    std::vector<std::string> edited = real;
    const int edits = month == 0 ? 3 : 40 * month;
    for (int e = 0; e < edits; ++e) {
      // Split towns stand where they stood until lines are removed or added
      // before them; an edit near one is as good.
      const std::size_t at = std::min(
          pick(2) ? split_lines[pick(split_lines.size())] : pick(edited.size()), edited.size() - 1);
      std::string& line = edited[at];
      switch (pick(7)) {
        case 0:
          edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 1: {  // a copy under another code
          std::string copy = line;
          if (copy.size() > 20) copy[17] = copy[17] == '9' ? '8' : '9';
          edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(pick(edited.size())), copy);
          break;
        }
        case 2: {  // the town's kanji (after the eighth comma) or reading (the fifth)
          std::size_t comma = 0;
          const int commas = pick(2) ? 8 : 5;
          for (int c = 0; c < commas && comma != std::string::npos; ++c) {
            comma = line.find(',', comma + (c > 0));
          }
          if (comma != std::string::npos) line.insert(comma + 2, pick(2) ? "X" : "1");
          break;
        }
        case 3:  // a flag after field 9: no change of the area
          line.back() = line.back() == '0' ? '1' : '0';
          break;
        case 4:  // swapped with the next
          if (at + 1 < edited.size()) std::swap(edited[at], edited[at + 1]);
          break;
        case 5: {  // a block of lines moved elsewhere
          const std::size_t count = std::min<std::size_t>(1 + pick(40), edited.size() - at);
          std::vector<std::string> block(edited.begin() + static_cast<std::ptrdiff_t>(at),
                                         edited.begin() + static_cast<std::ptrdiff_t>(at + count));
          edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(at),
                       edited.begin() + static_cast<std::ptrdiff_t>(at + count));
          const std::size_t to = pick(edited.size());
          edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(to), block.begin(),
                        block.end());
          break;
        }
        case 6:  // a stray line that is no list line
          edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), "no,list");
          break;
      }
    }
    const std::string expected = WholeListReport(real, edited);
    const std::string old_text = Joined(real);
    const std::string new_text = Joined(edited, month % 2 ? "\n" : "\r\n") + "\x1A\x1A";
    EXPECT_EQ(TextReport(ListText::OfBytes(old_text), ListText::OfBytes(new_text)), expected);
    // From files, read in blocks.
    const std::string old_path = testing::WriteBytes(old_text);
    const std::string new_path = testing::WriteBytes(new_text);
    File old_file;
    File new_file;
    ASSERT_TRUE(File::Open(old_path, O_RDONLY, 0, &old_file).ok());
    ASSERT_TRUE(File::Open(new_path, O_RDONLY, 0, &new_file).ok());
    EXPECT_EQ(TextReport(ListText::OfFile(old_file), ListText::OfFile(new_file)), expected);
  }
  // The record file made from the real list against an edited list.
  std::vector<std::string> edited = real;
  edited.erase(edited.begin() + 100);
  const std::string record_file = testing::RealRecordFile();
  File file;
  ASSERT_TRUE(File::Open(record_file, O_RDONLY, 0, &file).ok());
  const std::string new_text = Joined(edited);
  EXPECT_EQ(TextReport(ListText::OfFile(file), ListText::OfBytes(new_text)),
            WholeListReport(real, edited));
}

// A file's text turns out shorter than its size only when the block with the
// end mark is read. Files that differ in their last lines, with the mark
// right at the start of a block: the walk marks the region to the file's
// size before it reads that block. The comparison ends at the mark, with the
// whole lists' report (it once walked on past the mark for ever).
TEST(ChangeReportTest, FilesThatDifferAtTheirEndCompareUpToTheirEndMarks) {
  const std::vector<std::string>& real = RealList();
  std::vector<std::string> shorter(real.begin(), real.end() - 1);
  std::vector<std::string> longer = real;
  longer.push_back(real.back());
  longer.back().replace(17, 1, longer.back()[17] == '9' ? "8" : "9");  // another code
  // The lines after a first line that is no list line, as long as it takes
  // for the end mark to start a block.
  auto ending_at_a_block = [](const std::vector<std::string>& lines) {
    const std::string text = Joined(lines);
    const std::size_t block = ListText::kBlockSize;
    const std::size_t padding = (block - (text.size() + 2) % block) % block;
    return std::string(padding, 'x') + "\r\n" + text + "\x1A\x1A\x1A\x1A";
  };
  const std::pair<const std::vector<std::string>*, const std::vector<std::string>*> pairs[] = {
      {&shorter, &real}, {&real, &shorter}, {&real, &longer}, {&longer, &shorter}};
  for (const auto& [old_lines, new_lines] : pairs) {
    SCOPED_TRACE(std::to_string(old_lines->size()) + " lines, then " +
                 std::to_string(new_lines->size()));
    File old_file;
    File new_file;
    ASSERT_TRUE(
        File::Open(testing::WriteBytes(ending_at_a_block(*old_lines)), O_RDONLY, 0, &old_file)
            .ok());
    ASSERT_TRUE(
        File::Open(testing::WriteBytes(ending_at_a_block(*new_lines)), O_RDONLY, 0, &new_file)
            .ok());
    EXPECT_EQ(TextReport(ListText::OfFile(old_file), ListText::OfFile(new_file)),
              WholeListReport(*old_lines, *new_lines));
  }
}

// Areas of one identity (postal code, prefecture, city, town name) are
// matched where they are equal; those left over pair up in list order.
TEST(ChangeReportTest, AreasOfOneIdentityPairUpInListOrder) {
  auto line = [](std::string_view code, std::string_view town, std::string_view kana) {
    return Sj("01101,\"060  \",\"" + std::string(code) + "\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"" +
              std::string(kana) + "\",\"北海道\",\"札幌市中央区\",\"" + std::string(town) +
              "\",0,0,0,0,0,0");
  };
  const std::vector<std::string> old_lines = {
      line("0600001", "北一条西（１丁目）", "ｷﾀ1ｼﾞｮｳﾆｼ(1ﾁｮｳﾒ)"),
      line("0600001", "北一条西（２丁目）", "ｷﾀ1ｼﾞｮｳﾆｼ(2ﾁｮｳﾒ)"),
      line("0600001", "北一条西（３丁目）", "ｷﾀ1ｼﾞｮｳﾆｼ(3ﾁｮｳﾒ)"),
      line("0600002", "北二条西", "ｷﾀ2ｼﾞｮｳﾆｼ"),
  };
  const std::vector<std::string> new_lines = {
      // The second is unchanged wherever it stands; the first and third are
      // left over on the old side and the new one on the new side: the first
      // pairs with it, the third is removed.
      line("0600001", "北一条西（２丁目）", "ｷﾀ1ｼﾞｮｳﾆｼ(2ﾁｮｳﾒ)"),
      line("0600001", "北一条西（１～３丁目）", "ｷﾀ1ｼﾞｮｳﾆｼ(1-3ﾁｮｳﾒ)"),
      line("0600002", "北二条西", "ｷﾀ2ｼﾞｮｳﾆｼ"),
      // The same town once more under the second code: added.
      line("0600002", "北二条西", "ｷﾀﾆｼﾞｮｳﾆｼ"),
  };
  EXPECT_EQ(Report(old_lines, new_lines),
            "追加 1, 削除 1, 変更 1\n"
            "前回: KEN_ALL.CSV (データ: 2026年5月26日)\n"
            "今回: KEN_ALL_new.CSV\n"
            "\n"
            "北海道: 追加 1, 削除 1, 変更 1\n"
            "\n"
            "追加 〒060-0002 北海道札幌市中央区北二条西\n"
            "削除 〒060-0001 北海道札幌市中央区北一条西（３丁目）\n"
            "変更 〒060-0001 北海道札幌市中央区北一条西: 注記 （１丁目） → （１～３丁目）, 読み "
            "ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ ｷﾀ1ｼﾞｮｳﾆｼ(1ﾁｮｳﾒ) → ﾎｯｶｲﾄﾞｳ ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ "
            "ｷﾀ1ｼﾞｮｳﾆｼ(1-3ﾁｮｳﾒ)\n");
}

}  // namespace
}  // namespace novark::address
