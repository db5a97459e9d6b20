// The areas of a whole record file in memory: the same areas as GroupAreas
// makes of the lines of each code, and the lookups the address reader uses.
#include "address/area_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "address/postal_lookup.h"
#include "common/spelling_variants.h"
#include "tests/address/record_lines.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/record_files.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {
namespace {

using testing::ConvertLines;
using testing::ReadBytes;
using testing::RealRecordFile;
using testing::Sj;
using testing::U8;

AreaIndex IndexOf(const std::string& path) {
  viewer::RecordCursor cursor;
  EXPECT_TRUE(cursor.Open(path));
  return BuildAreaIndex(cursor);
}

const AreaIndex& RealIndex() {
  static const AreaIndex index = IndexOf(RealRecordFile());
  return index;
}

void ExpectSameArea(const PostalArea& a, const PostalArea& b) {
  EXPECT_EQ(a.record, b.record);
  EXPECT_EQ(a.line_count, b.line_count);
  EXPECT_EQ(a.postal_code, b.postal_code);
  EXPECT_EQ(a.prefecture, b.prefecture);
  EXPECT_EQ(a.city, b.city);
  EXPECT_EQ(a.prefecture_kana, b.prefecture_kana);
  EXPECT_EQ(a.city_kana, b.city_kana);
  EXPECT_EQ(a.town_whole, b.town_whole);
  EXPECT_EQ(a.town_kana_whole, b.town_kana_whole);
  EXPECT_EQ(a.town, b.town);
  EXPECT_EQ(a.town_kana, b.town_kana);
  EXPECT_EQ(a.note, b.note);
  EXPECT_EQ(a.prefecture_romaji, b.prefecture_romaji);
  EXPECT_EQ(a.city_romaji, b.city_romaji);
  EXPECT_EQ(a.town_romaji, b.town_romaji);
  EXPECT_EQ(a.romanized_address, b.romanized_address);
}

AreaIndex::MunicipalityId MunicipalityNamed(const AreaIndex& index, std::string_view city) {
  const auto ids = index.MunicipalitiesNamed(Sj(city));
  EXPECT_EQ(ids.size(), 1u) << city;
  return ids.empty() ? 0 : ids[0];
}

TEST(AreaIndexTest, EveryAreaOfTheRealListIsTheAreaOfItsLines) {
  const AreaIndex& index = RealIndex();
  ASSERT_TRUE(index.complete());
  const std::vector<PostalArea> areas = GroupAreas(RecordLines(RealRecordFile()));
  ASSERT_EQ(index.size(), areas.size());
  long different = 0;
  for (AreaIndex::AreaId id = 0; id < index.size(); ++id) {
    const PostalArea area = index.Area(id);
    const bool same = area.record == areas[id].record && area.town_whole == areas[id].town_whole &&
                      area.romanized_address == areas[id].romanized_address &&
                      area.note == areas[id].note;
    if (!same && ++different <= 3) ExpectSameArea(area, areas[id]);
    EXPECT_EQ(index.PostalCode(id), areas[id].postal_code);
    EXPECT_EQ(index.Record(id), areas[id].record);
  }
  EXPECT_EQ(different, 0);
  // Every field, for a split town and a town with a note.
  for (AreaIndex::AreaId id : {index.AreasOfCode("0660005")[0], index.AreasOfCode("0600042")[0]}) {
    ExpectSameArea(index.Area(id), areas[id]);
  }
}

TEST(AreaIndexTest, AreasOfACodeInFileOrder) {
  const AreaIndex& index = RealIndex();
  const std::vector<AreaIndex::AreaId> yamabe = index.AreasOfCode("0791571");
  ASSERT_EQ(yamabe.size(), 8u);
  for (std::size_t i = 0; i < yamabe.size(); ++i) {
    EXPECT_EQ(index.Record(yamabe[i]), 3386 + static_cast<long>(i));
  }
  const std::vector<AreaIndex::AreaId> kyowa = index.AreasOfCode("0660005");
  ASSERT_EQ(kyowa.size(), 1u);
  EXPECT_EQ(index.Area(kyowa[0]).line_count, 3);
  EXPECT_EQ(U8(index.Town(kyowa[0])), "協和");
  EXPECT_EQ(U8(index.NoteInParentheses(kyowa[0])).substr(0, 9), "（８８");
  EXPECT_TRUE(index.AreasOfCode("9999999").empty());
  EXPECT_TRUE(index.AreasOfCode("066000").empty());
}

TEST(AreaIndexTest, MunicipalitiesByTheNamesPeopleWrite) {
  const AreaIndex& index = RealIndex();
  const struct {
    const char* name;
    const char* city;  // of the first municipality so named
    std::size_t count;
  } cases[] = {
      {"北佐久郡軽井沢町", "北佐久郡軽井沢町", 1},
      {"軽井沢町", "北佐久郡軽井沢町", 1},  // without its 郡
      {"札幌市中央区", "札幌市中央区", 1},
      {"札幌市", "札幌市中央区", 10},  // the city without its ward: every ward
      {"八丈町", "八丈島八丈町", 1},   // the village without its island
      {"港区", "港区", 3},             // 東京都, 名古屋市 and 大阪市
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ids = index.MunicipalitiesNamed(Sj(c.name));
    ASSERT_EQ(ids.size(), c.count);
    EXPECT_EQ(U8(index.municipality(ids[0]).city), c.city);
  }
  EXPECT_TRUE(index.MunicipalitiesNamed(Sj("鎌ヶ谷市")).empty());
  const auto folded = index.MunicipalitiesFoldedNamed(spelling::FoldSpelling(Sj("鎌ヶ谷市")));
  ASSERT_EQ(folded.size(), 1u);
  EXPECT_EQ(U8(index.municipality(folded[0]).city), "鎌ケ谷市");

  // Every length that names one, longest first.
  const std::string text = Sj("札幌市中央区北一条西");
  EXPECT_EQ(index.MunicipalityNameLengths(text, false),
            (std::vector<std::size_t>{Sj("札幌市中央区").size(), Sj("札幌市").size()}));
  EXPECT_EQ(index.LongestPrefecture(Sj("東京都港区")), Sj("東京都").size());
  EXPECT_EQ(index.LongestPrefecture(Sj("港区")), 0u);
}

TEST(AreaIndexTest, TownsByTheirNames) {
  const AreaIndex& index = RealIndex();
  const AreaIndex::MunicipalityId chiyoda = MunicipalityNamed(index, "千代田区");
  const std::vector<AreaIndex::AreaId> kasumigaseki = index.AreasOfTown(chiyoda, Sj("霞が関"));
  ASSERT_EQ(kasumigaseki.size(), 1u);
  EXPECT_EQ(index.PostalCode(kasumigaseki[0]), "1000013");
  // A building of the list is a town of its own, one area per floor.
  EXPECT_EQ(index.AreasOfTown(chiyoda, Sj("霞が関霞が関ビル")).size(), 37u);
  const std::string text = Sj("霞が関霞が関ビル１２階");
  EXPECT_EQ(index.LongestTownPrefix(chiyoda, text, false), Sj("霞が関霞が関ビル").size());
  EXPECT_EQ(index.LongestTownPrefix(chiyoda, Sj("霞ヶ関3"), false), 0u);
  EXPECT_EQ(index.LongestTownPrefix(chiyoda, spelling::FoldSpelling(Sj("霞ヶ関3")), true),
            spelling::FoldSpelling(Sj("霞が関")).size());

  // The special texts name their towns as their areas do.
  const AreaIndex::MunicipalityId toshima = MunicipalityNamed(index, "利島村");
  const std::vector<AreaIndex::AreaId> whole = index.AreasOfTown(toshima, "");
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(index.PostalCode(whole[0]), "1000301");
  EXPECT_FALSE(index.HasTowns(toshima));
  EXPECT_TRUE(index.HasTowns(chiyoda));
  const AreaIndex::MunicipalityId saikai = MunicipalityNamed(index, "西海市");
  bool oshima = false;
  for (AreaIndex::AreaId id : index.AreasOfTown(saikai, Sj("大島町"))) {
    oshima = oshima || index.PostalCode(id) == "8572427";
  }
  EXPECT_TRUE(oshima);

  // An address without its municipality: the towns of that name anywhere.
  std::size_t length = 0;
  const auto anywhere = index.MunicipalitiesOfTownPrefix(text, &length);
  ASSERT_EQ(anywhere.size(), 1u);
  EXPECT_EQ(anywhere[0], chiyoda);
  EXPECT_EQ(length, Sj("霞が関霞が関ビル").size());
}

TEST(AreaIndexTest, ReadingsOfPlaces) {
  const AreaIndex& index = RealIndex();
  EXPECT_EQ(U8(index.ReadingOfPlace(Sj("奥沢"))), "ｵｸｻﾜ");     // a town
  EXPECT_EQ(U8(index.ReadingOfPlace(Sj("大阪"))), "ｵｵｻｶ");     // a prefecture
  EXPECT_EQ(U8(index.ReadingOfPlace(Sj("世田谷"))), "ｾﾀｶﾞﾔ");  // a municipality
  EXPECT_EQ(index.ReadingOfPlace(Sj("魑魅")), "");
  EXPECT_EQ(index.ReadingOfPlace(""), "");
}

TEST(AreaIndexTest, NumberedTownsAreCutWhereTheirNumberEnds) {
  const AreaIndex index = IndexOf(ConvertLines({
      R"(01229,"07915","0791571","ﾎｯｶｲﾄﾞｳ","ﾌﾗﾉｼ","ﾔﾏﾍﾞﾆｼ1ｾﾝ","北海道","富良野市","山部西１",0,0,0,0,0,0)",
      R"(01229,"07915","0791572","ﾎｯｶｲﾄﾞｳ","ﾌﾗﾉｼ","ﾔﾏﾍﾞﾆｼ12ｾﾝ","北海道","富良野市","山部西１２",0,0,0,0,0,0)",
  }));
  const AreaIndex::MunicipalityId furano = MunicipalityNamed(index, "富良野市");
  auto longest = [&](std::string_view typed) {
    const std::string folded = spelling::FoldSpelling(Sj(typed));
    return U8(folded.substr(0, index.LongestTownPrefix(furano, folded, true)));
  };
  EXPECT_EQ(longest("山部西12-3"), "山部西12");
  EXPECT_EQ(longest("山部西1-3"), "山部西1");
  EXPECT_EQ(longest("山部西123"), "");  // neither 1 nor 12 is the number written
}

TEST(AreaIndexTest, LinesOfAnyShapeGroupAsGroupAreasGroupsThem) {
  const std::string path = ConvertLines({
      R"x(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(1-","北海道","千歳市","協和（１－",1,0,0,0,0,0)x",
      // Another code: the open parenthesis does not reach it.
      R"x(01224,"066  ","0660006","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(2ﾊﾞﾝﾁ)","北海道","千歳市","協和（２番地）",1,0,0,0,0,0)x",
      R"x(no,record)x",
      // A comma inside quotes counts, as for every reader of a record line
      // (format/record_line.h): the town field is 歳市".
      R"x(01224,"066  ","0660006","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ﾗﾝｺｼ","北海道","千,歳市","蘭越（",1,0,0,0,0,0)x",
      // A town that never closes its parenthesis.
      R"x(01224,"066  ","0660008","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ﾗﾝｺｼ","北海道","千歳市","蘭越（",1,0,0,0,0,0)x",
      R"x(01224,"066  ","0660008","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ﾗﾝｺｼ","北海道","千歳市","続き",1,0,0,0,0,0)x",
      R"x(01224,"066  ","0660007","ﾎｯｶｲﾄﾞｳ")x",
  });
  const AreaIndex index = IndexOf(path);
  const std::vector<PostalArea> areas = GroupAreas(RecordLines(path));
  ASSERT_EQ(index.size(), areas.size());
  for (AreaIndex::AreaId id = 0; id < index.size(); ++id) {
    SCOPED_TRACE(id);
    ExpectSameArea(index.Area(id), areas[id]);
  }
  EXPECT_EQ(U8(index.Town(2)), "歳市");
  EXPECT_EQ(U8(index.Town(3)), "蘭越");
  EXPECT_EQ(U8(index.TownWhole(3)), "蘭越（続き");
}

// Every system call of the build failing in turn (EIO): the index is the
// whole one, or the cursor says that a read failed, so that no caller answers
// from part of the file.
TEST(AreaIndexTest, AFailedReadIsSaidNeverTakenForTheEnd) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) {  // more than one block of the file layer's reads
    lines.push_back(
        R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢)" +
        std::to_string(i) + R"(",0,0,0,0,0,0)");
  }
  const std::string path = ConvertLines(lines);
  long calls = 0;
  std::size_t whole = 0;
  {
    testing::FailingFileCalls count(0);
    viewer::RecordCursor cursor;
    ASSERT_TRUE(cursor.Open(path));
    whole = BuildAreaIndex(cursor).size();
    calls = static_cast<long>(count.calls().size());
  }
  ASSERT_EQ(whole, 1000u);
  for (long n = 1; n <= calls; ++n) {
    testing::FailingFileCalls faults(n);
    viewer::RecordCursor cursor;
    if (!cursor.Open(path)) continue;  // the open itself failed, and said so
    const AreaIndex index = BuildAreaIndex(cursor);
    EXPECT_TRUE(index.size() == whole || !cursor.status().ok()) << faults.Describe();
  }
}

// A file rewritten in place while the index reads it (cut short, or written
// again at the same size): the read says so, so no caller answers from lines
// of two files.
TEST(AreaIndexTest, AFileRewrittenWhileReadIsSaid) {
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {  // several blocks of the file layer's reads
    lines.push_back(
        R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢)" +
        std::to_string(i) + R"(",0,0,0,0,0,0)");
  }
  const std::pair<const char*, void (*)(const std::string&, const struct stat&)> rewrites[] = {
      {"cut short",
       [](const std::string& path, const struct stat& st) {
         ASSERT_EQ(::truncate(path.c_str(), st.st_size / 3), 0);
       }},
      {"written again",
       [](const std::string& path, const struct stat& st) {
         const timespec later[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 10, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
       }},
  };
  for (const auto& [what, rewrite] : rewrites) {
    const std::string path = ConvertLines(lines);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    viewer::RecordCursor cursor;
    ASSERT_TRUE(cursor.Open(path));
    ForEachRecordLine(cursor, [&](std::string_view, long record) {
      if (record == 10) rewrite(path, st);
    });
    EXPECT_FALSE(cursor.status().ok()) << what;
    EXPECT_EQ(cursor.status().Reason(), "the file changed while it was read") << what;
  }
}

}  // namespace
}  // namespace novark::address
