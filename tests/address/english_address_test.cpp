// The English form of addresses read from the bundled real list: the one
// line and each field that forms abroad ask for, buildings written in Latin
// letters, and kanji that cannot be read kept and reported.
#include "address/english_address.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_files.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {
namespace {

using testing::RealRecordFile;
using testing::Sj;
using testing::U8;

const AreaIndex& RealIndex() {
  static const AreaIndex index = [] {
    viewer::RecordCursor cursor;
    EXPECT_TRUE(cursor.Open(RealRecordFile()));
    return BuildAreaIndex(cursor);
  }();
  return index;
}

EnglishAddress English(std::string_view utf8) {
  const ReadAddressResult read = ReadAddress(RealIndex(), Sj(utf8));
  EXPECT_EQ(read.outcome, ReadAddressResult::Outcome::kFound) << U8(read.error);
  return MakeEnglishAddress(RealIndex(), read);
}

TEST(EnglishAddressTest, OneLineAndTheFieldsOfAForm) {
  const struct {
    const char* address;
    const char* line;
    const char* line1;
    const char* line2;
    const char* city;
    const char* prefecture;
    const char* code;
  } cases[] = {
      {"港区芝公園四丁目2番8号", "4-2-8 Shibakoen, Minato-ku, Tokyo 105-0011, Japan",
       "4-2-8 Shibakoen", "", "Minato-ku", "Tokyo", "105-0011"},
      {"〒100-0001 東京都世田谷区奥沢2-3-1", "2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan",
       "2-3-1 Okusawa", "", "Setagaya-ku", "Tokyo", "158-0083"},
      {"東京都世田谷区奥沢2-3-1 メゾン奥沢201号室",
       "Mezon Okusawa 201, 2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan", "2-3-1 Okusawa",
       "Mezon Okusawa 201", "Setagaya-ku", "Tokyo", "158-0083"},
      {"東京都世田谷区奥沢2-3-1-201号室",
       "Room 201, 2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan", "2-3-1 Okusawa", "Room 201",
       "Setagaya-ku", "Tokyo", "158-0083"},
      {"大阪府大阪市北区梅田1-1-3 大阪駅前第3ビル 12階",
       "Osaka Ekimae No.3 Building 12F, 1-1-3 Umeda, Kita-ku, Osaka-shi, Osaka 530-0001, Japan",
       "1-1-3 Umeda", "Osaka Ekimae No.3 Building 12F", "Kita-ku, Osaka-shi", "Osaka", "530-0001"},
      {"軽井沢町長倉1234", "1234 Nagakura, Karuizawa-machi, Kitasaku-gun, Nagano 389-0111, Japan",
       "1234 Nagakura", "", "Karuizawa-machi, Kitasaku-gun", "Nagano", "389-0111"},
      {"東京都利島村248", "248, Toshima-mura, Tokyo 100-0301, Japan", "248", "", "Toshima-mura",
       "Tokyo", "100-0301"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const EnglishAddress e = English(c.address);
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.address_line1, c.line1);
    EXPECT_EQ(e.address_line2, c.line2);
    EXPECT_EQ(e.city, c.city);
    EXPECT_EQ(e.prefecture, c.prefecture);
    EXPECT_EQ(e.postal_code, c.code);
    EXPECT_EQ(e.country, "Japan");
    EXPECT_TRUE(e.warnings.empty());
  }
}

TEST(EnglishAddressTest, TheTownIsTheRomanizedAddresssOwn) {
  // A 丁目 alone follows the town, which the area's romanized address names.
  const ReadAddressResult read = ReadAddress(RealIndex(), Sj("札幌市中央区北1条西25丁目"));
  ASSERT_EQ(read.postal_code, "0640821");
  const std::string romanized = RealIndex().Area(read.areas[0]).romanized_address;
  const std::string town = romanized.substr(0, romanized.find(", "));
  const EnglishAddress e = MakeEnglishAddress(RealIndex(), read);
  EXPECT_EQ(e.address_line1, town + " 25-chome");
  EXPECT_EQ(e.line, town + " 25-chome, " + romanized.substr(town.size() + 2) + ", Japan");
  EXPECT_EQ(e.city, "Chuo-ku, Sapporo-shi");
  EXPECT_EQ(e.prefecture, "Hokkaido");
}

TEST(EnglishAddressTest, ABuildingOfTheListStandsInItsTown) {
  for (const char* address : {"東京都千代田区霞が関3-2-5 霞が関ビル12階", "霞が関霞が関ビル12階"}) {
    SCOPED_TRACE(address);
    const EnglishAddress e = English(address);
    EXPECT_TRUE(e.address_line1.ends_with("Kasumigaseki")) << e.address_line1;
    EXPECT_TRUE(e.address_line2.starts_with("Kasumigaseki ")) << e.address_line2;
    EXPECT_TRUE(e.address_line2.ends_with(" 12F")) << e.address_line2;
    EXPECT_EQ(e.postal_code, "100-6012");
    EXPECT_TRUE(e.warnings.empty());
  }
}

TEST(EnglishAddressTest, KanjiThatCannotBeReadAreKeptAndReported) {
  const EnglishAddress e = English("東京都世田谷区奥沢2-3-1 魑魅ハイツ 3F");
  EXPECT_EQ(U8(e.address_line2), "魑魅 Heights 3F");
  EXPECT_EQ(U8(e.line), "魑魅 Heights 3F, 2-3-1 Okusawa, Setagaya-ku, Tokyo 158-0083, Japan");
  ASSERT_EQ(e.warnings.size(), 1u);
  EXPECT_EQ(U8(e.warnings[0]), "建物名の漢字を読めないため、そのまま残しました: 魑魅");

  // A Kyoto street designation is read, and said to be left out.
  const EnglishAddress kyoto = English("京都市下京区河原町通七条上る住吉町");
  EXPECT_EQ(kyoto.line, "Sumiyoshicho, Shimogyo-ku, Kyoto-shi, Kyoto 600-8143, Japan");
  ASSERT_EQ(kyoto.warnings.size(), 1u);
  EXPECT_EQ(U8(kyoto.warnings[0]), "京都の通り名は英語の住所に入れていません: 河原町通七条上る");
}

TEST(EnglishAddressTest, BuildingNamesWordByWord) {
  const struct {
    const char* name;
    const char* romanized;
    const char* unread;
  } cases[] = {
      {"メゾン奥沢", "Mezon Okusawa", ""},  // kana, and kanji a town's name
      {"ＳＫビル", "SK Building", ""},      // full-width letters, a loanword
      {"さくら鬱", "Sakura 鬱", "鬱"},
      {"第２コーポ", "No.2 Kopo", ""},
      {"サンシャイン６０", "Sunshine 60", ""},
      {"日本生命ビル", "日本生命 Building", "日本生命"},  // no kanji read one by one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> unread;
    EXPECT_EQ(U8(RomanizedBuildingName(RealIndex(), Sj(c.name), &unread)), c.romanized);
    EXPECT_EQ(unread.empty() ? "" : U8(unread[0]), std::string(c.unread));
  }
}

}  // namespace
}  // namespace novark::address
