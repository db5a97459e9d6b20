// The change report between two lists: a copy of the bundled real list with
// the edits a month brings, compared with the list itself, and the matching of
// areas that share an identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address/change_report.h"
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

std::string Report(const std::vector<std::string>& old_lines,
                   const std::vector<std::string>& new_lines) {
  const ListAreas old_list = AreasOf(old_lines);
  const ListAreas new_list = AreasOf(new_lines);
  return ChangeReportText(CompareLists(old_list, new_list), old_list, new_list,
                          {"KEN_ALL.CSV", "2026年5月26日"}, {"KEN_ALL_new.CSV", ""});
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
