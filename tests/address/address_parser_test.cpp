// Whole addresses read into their areas, on the bundled real list: each form
// an address is written in, each class of spelling variant, each rule of the
// notes, each error; and every area of the list read back from its own
// address.
#include "address/address_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address/address_rest.h"
#include "address/area_notes.h"
#include "address/wide_text.h"
#include "tests/support/record_files.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {
namespace {

using testing::RealRecordFile;
using testing::Sj;
using testing::U8;
using Outcome = ReadAddressResult::Outcome;

const AreaIndex& RealIndex() {
  static const AreaIndex index = [] {
    viewer::RecordCursor cursor;
    EXPECT_TRUE(cursor.Open(RealRecordFile()));
    return BuildAreaIndex(cursor);
  }();
  return index;
}

ReadAddressResult Read(std::string_view utf8) {
  return ReadAddress(RealIndex(), Sj(utf8));
}

std::string Warnings(const ReadAddressResult& r) {
  std::string out;
  for (const std::string& w : r.warnings) out += U8(w) + "\n";
  return out;
}

// An address, the code it is read to, and what follows its area.
struct Case {
  const char* address;
  const char* code;
  const char* block;
  const char* building = "";
  const char* floor = "";
  const char* room = "";
};

void ExpectRead(const Case& c) {
  SCOPED_TRACE(c.address);
  const ReadAddressResult r = Read(c.address);
  ASSERT_EQ(r.outcome, Outcome::kFound) << U8(r.error);
  EXPECT_EQ(r.postal_code, c.code);
  EXPECT_EQ(r.Block(), c.block);
  EXPECT_EQ(U8(r.building), c.building);
  EXPECT_EQ(r.floor, c.floor);
  EXPECT_EQ(r.room, c.room);
}

TEST(ReadAddressTest, EachFormAnAddressIsWrittenIn) {
  const Case cases[] = {
      // clang-format off
      {"港区芝公園四丁目2番8号", "1050011", "4-2-8"},                 // no prefecture; kanji numerals
      {"東京都港区芝公園4-2-8", "1050011", "4-2-8"},
      {"〒105-0011 東京都港区芝公園4-2-8", "1050011", "4-2-8"},
      {"１０５－００１１　東京都港区芝公園４－２－８", "1050011", "4-2-8"},  // full-width
      {"郵便番号：1050011 東京都港区芝公園4ー2ー8", "1050011", "4-2-8"},
      {"東京都 港区 芝公園 4丁目 2番 8号", "1050011", "4-2-8"},       // blanks between parts
      {"東京都港区芝公園4‐2−8", "1050011", "4-2-8"},                  // hyphens of every width
      {"〒105-0011 4-2-8", "1050011", "4-2-8"},                        // the code's town
      {"〒105-0011 芝公園4-2-8", "1050011", "4-2-8"},
      {"長野県北佐久郡軽井沢町長倉二十三番地", "3890111", "23"},
      {"軽井沢町長倉1234番地の5", "3890111", "1234-5"},                // 郡 left out
      {"軽井沢町長倉千二百三十四番地", "3890111", "1234"},
      {"岩手県二戸郡一戸町一戸第1地割10番地", "0285312", "1-10"},
      {"東京都利島村248", "1000301", "248"},                            // a village of one code
      {"霞が関霞が関ビル12階", "1006012", "", "霞が関ビル", "12"},      // a town alone
      {"東京都世田谷区奥沢2-3-1 メゾン奥沢201号室", "1580083", "2-3-1", "メゾン奥沢", "", "201"},
      {"東京都世田谷区奥沢2-3-1 メゾン奥沢 201", "1580083", "2-3-1", "メゾン奥沢", "", "201"},
      {"東京都世田谷区奥沢2-3-1メゾン奥沢#101", "1580083", "2-3-1", "メゾン奥沢", "", "101"},
      {"東京都世田谷区奥沢2-3-1 メゾン奥沢 12階 1201号室", "1580083", "2-3-1", "メゾン奥沢", "12", "1201"},
      {"東京都世田谷区奥沢2-3-1 奥沢ハイツ2F", "1580083", "2-3-1", "奥沢ハイツ", "2"},
      {"東京都世田谷区奥沢2-3-1 地下1階", "1580083", "2-3-1", "", "B1"},
      {"東京都世田谷区奥沢2-3-1-201号室", "1580083", "2-3-1", "", "", "201"},
      {"東京都世田谷区奥沢２－３－１　ＳＫビル３Ｆ", "1580083", "2-3-1", "SKビル", "3"},
      // clang-format on
  };
  for (const Case& c : cases) ExpectRead(c);
  EXPECT_EQ(Read("港区芝公園四丁目2番8号").warnings, std::vector<std::string>());
}

TEST(ReadAddressTest, SpellingVariantsAreFoldedWhenTheListSpellsOtherwise) {
  const struct {
    const char* address;
    const char* code;
    const char* listed;  // the list's spelling, named in the warning
  } cases[] = {
      // clang-format off
      {"千葉県鎌ヶ谷市道野辺中央1-2-3", "2730113", "鎌ケ谷市"},   // ヶ for ケ
      {"東京都千代田区霞ヶ関3-2-5", "1000013", "霞が関"},         // ヶ for が
      {"三鷹市井之頭1-2", "1810001", "井の頭"},                     // 之 for の
      {"茨城県稲敷市四ツ谷12", "3000742", "四ッ谷"},               // ツ for ッ
      {"京都府宇治市槙島町1", "6110041", "槇島町"},                 // the other form of 槇
      {"長野県北佐久郡軽井沢町大字長倉1234", "3890111", "長倉"},   // 大字 added
      {"札幌市中央区北1条西25丁目", "0640821", "北一条西"},         // numbers in digits
      {"北海道富良野市山部西12線", "0791571", "山部西１２線"},     // half-width digits
      {"千代田区丸の内JPタワー12階", "1007012", "丸の内ＪＰタワー"},  // half-width letters
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const ReadAddressResult r = Read(c.address);
    ASSERT_EQ(r.outcome, Outcome::kFound) << U8(r.error);
    EXPECT_EQ(r.postal_code, c.code);
    EXPECT_NE(Warnings(r).find(std::string("一覧の表記「") + c.listed + "」"), std::string::npos)
        << Warnings(r);
  }
  // As typed first: an exact spelling is taken as it stands, with no warning.
  EXPECT_EQ(Read("東京都千代田区霞が関3-2-5").warnings.size(), 0u);
}

TEST(ReadAddressTest, NotesDecideBetweenTheCodesOfATown) {
  const struct {
    const char* address;
    const char* code;
  } cases[] = {
      // clang-format off
      {"札幌市中央区北1条西2丁目", "0600001"},           // 丁目 ranges
      {"札幌市中央区北1条西25丁目", "0640821"},
      {"札幌市中央区北一条西25-1-1", "0640821"},          // the first number is the 丁目
      {"千葉県市川市上妙典100", "2720112"},               // 番地 range
      {"千葉県市川市上妙典1500", "2720012"},              // その他
      {"奈良県大和高田市土庫2丁目5", "6350002"},          // （丁目） and （番地）
      {"奈良県大和高田市土庫100番地", "6350003"},
      {"兵庫県川西市萩原台西3丁目100番", "6660006"},      // 番 ranges within a 丁目
      {"兵庫県川西市萩原台西3丁目300番", "6660134"},      // 番以上
      {"兵庫県川西市萩原台西1丁目", "6660006"},
      {"東京都千代田区霞が関3-2-5 霞が関ビル12階", "1006012"},  // floors of a building
      {"東京都千代田区霞が関3-2-5 霞が関ビル", "1006090"},      // no floor
      {"東京都千代田区霞が関3-2-5 霞が関ビル B1F", "1006090"},  // the basement
      {"東京都千代田区霞が関3-2-5 霞が関ビル 99階", "1006090"},  // a floor not listed
      {"東京都千代田区霞が関3-2-5", "1000013"},                  // 次のビルを除く
      {"北海道深川市音江町稲田10", "0741276"},            // a place named in the note
      {"北海道深川市音江町国見100", "0741164"},           // a place with its 番地
      {"北海道深川市音江町国見500", "0741272"},           // a place, その他
      {"京都市下京区河原町通七条上る住吉町", "6008143"},  // Kyoto street designations
      {"京都府京都市下京区醒ケ井通高辻下ル住吉町", "6008335"},
      {"京都府京都市上京区大宮通椹木町下る一町目", "6028134"},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const ReadAddressResult r = Read(c.address);
    ASSERT_EQ(r.outcome, Outcome::kFound) << U8(r.error);
    EXPECT_EQ(r.postal_code, c.code);
  }
  const ReadAddressResult kyoto = Read("京都市下京区河原町通七条上る住吉町");
  EXPECT_EQ(U8(kyoto.designation), "河原町通七条上る");
  const ReadAddressResult building = Read("東京都千代田区霞が関3-2-5 霞が関ビル12階");
  EXPECT_EQ(U8(building.building_town), "霞が関");
}

TEST(ReadAddressTest, AnAddressOfSeveralCodesListsThemInsteadOfGuessing) {
  const struct {
    const char* address;
    std::vector<std::string> codes;
    const char* says;
  } cases[] = {
      {"北海道札幌市中央区北一条西", {"0600001", "0640821"}, "郵便番号が一つに決まりません"},
      {"奈良県大和高田市土庫1-2", {"6350002", "6350003"}, "郵便番号が一つに決まりません"},
      {"京都府京都市下京区住吉町", {"6008143", "6008335", "6008468"}, "通り名"},
      // Without the prefecture: 南区 of three cities has a 別所.
      {"南区別所1-2", {"3360021", "2320064", "5900135"}, "都道府県から書いてください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const ReadAddressResult r = Read(c.address);
    EXPECT_EQ(r.outcome, Outcome::kAmbiguous);
    std::vector<std::string> codes;
    for (AreaIndex::AreaId id : r.areas) codes.emplace_back(RealIndex().PostalCode(id));
    EXPECT_EQ(codes, c.codes);
    EXPECT_NE(U8(r.error).find(c.says), std::string::npos) << U8(r.error);
  }
  // The error lists each candidate with its code and note.
  EXPECT_NE(U8(Read("北海道札幌市中央区北一条西").error)
                .find("〒064-0821 北海道札幌市中央区北一条西（２０～２８丁目）"),
            std::string::npos);
  // The prefecture, or a code among the candidates, decides.
  EXPECT_EQ(Read("神奈川県南区別所1-2").postal_code, "2320064");
  EXPECT_EQ(Read("〒336-0021 南区別所1-2").postal_code, "3360021");
  const ReadAddressResult chosen = Read("〒064-0821 札幌市中央区北一条西");
  EXPECT_EQ(chosen.postal_code, "0640821");
  EXPECT_TRUE(chosen.warnings.empty()) << Warnings(chosen);
  // A code decides wherever the notes allow it: a floor left unwritten, …
  const ReadAddressResult floor = Read("〒100-6012 東京都千代田区霞が関霞が関ビル 1201号室");
  EXPECT_EQ(floor.postal_code, "1006012");
  EXPECT_TRUE(floor.warnings.empty()) << Warnings(floor);
  // … but not against them.
  const ReadAddressResult against = Read("〒060-0001 札幌市中央区北一条西25丁目");
  EXPECT_EQ(against.postal_code, "0640821");
  EXPECT_EQ(against.warnings.size(), 1u);
}

TEST(ReadAddressTest, ACodeThatDoesNotFitTheAddressIsNamedBesideTheAddresssOwn) {
  const ReadAddressResult r = Read("〒100-0001 東京都世田谷区奥沢2-3-1");
  ASSERT_EQ(r.outcome, Outcome::kFound);
  EXPECT_EQ(r.postal_code, "1580083");
  EXPECT_EQ(r.typed_code, "1000001");
  EXPECT_EQ(Warnings(r),
            "郵便番号 〒100-0001 は住所に合いません。住所の郵便番号 〒158-0083 を使いました\n");
  // A code the list does not have.
  const ReadAddressResult unknown = Read("〒999-9999 東京都世田谷区奥沢2-3-1");
  EXPECT_EQ(unknown.postal_code, "1580083");
  EXPECT_NE(Warnings(unknown).find("郵便番号が一覧にありません: 〒999-9999"), std::string::npos);
}

TEST(ReadAddressTest, AnAddressThatMatchesNoAreaSaysWhichPartWasNotFound) {
  const struct {
    const char* address;
    const char* error;
  } cases[] = {
      {"", "住所がありません"},
      {"〒999-9999", "住所がありません"},
      {"東京都XX区1-2", "東京都の市区町村が見つかりません: XX区1-2"},
      {"XX市YY町1-2", "都道府県か市区町村が見つかりません: XX市YY町1-2"},
      {"東京都港区芝公圓4-2-8", "町域「芝公圓」が見つかりません: 東京都港区"},
      {"東京都港区XYZ1-2", "町域「XYZ」が見つかりません: 東京都港区"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const ReadAddressResult r = Read(c.address);
    EXPECT_EQ(r.outcome, Outcome::kNotFound);
    EXPECT_EQ(U8(r.error), c.error);
    EXPECT_TRUE(r.areas.empty());
  }
  // A line longer than any address is not read.
  const ReadAddressResult long_line = Read("東京都港区芝公園" + std::string(2000, '1'));
  EXPECT_EQ(long_line.outcome, Outcome::kNotFound);
  EXPECT_EQ(U8(long_line.error), "住所として長すぎます (1024バイトまで)");
  // A municipality without its town: the code of the whole municipality,
  // and a warning.
  const ReadAddressResult minato = Read("東京都港区");
  EXPECT_EQ(minato.postal_code, "1050000");
  EXPECT_NE(Warnings(minato).find("市区町村全体の郵便番号"), std::string::npos);
}

TEST(ReadAddressTest, EveryAreaOfTheRealListIsReadBackFromItsOwnAddress) {
  // Prefecture, municipality and town, no numbers: the town's one code, or,
  // where notes tell the town's codes apart, the town among the candidates.
  const AreaIndex& index = RealIndex();
  long exact = 0;
  long wrong = 0;
  for (AreaIndex::AreaId id = 0; id < index.size(); ++id) {
    const AreaIndex::Municipality& m = index.municipality(index.MunicipalityOf(id));
    const std::string town(index.Town(id));
    const ReadAddressResult r = ReadAddress(index, m.prefecture + m.city + town);
    bool same_town = false;
    for (AreaIndex::AreaId a : r.areas) {
      same_town = same_town ||
                  (index.MunicipalityOf(a) == index.MunicipalityOf(id) && index.Town(a) == town);
    }
    const bool read_exactly = r.outcome == Outcome::kFound && r.postal_code == index.PostalCode(id);
    exact += read_exactly ? 1 : 0;
    const bool several = index.AreasOfTown(index.MunicipalityOf(id), town).size() > 1;
    if (!read_exactly && !(several && same_town) && ++wrong <= 5) {
      ADD_FAILURE() << index.PostalCode(id) << " " << U8(m.prefecture + m.city + town) << ": "
                    << r.postal_code << " " << U8(r.error);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(exact, 118000);
}

TEST(ReadAddressTest, AWholeAddressBeginsWithACodeAPrefectureOrAMunicipality) {
  for (const char* whole : {"〒158-0083 奥沢", "1580083", "東京都世田谷区", "世田谷区奥沢2-3-1",
                            " 軽井沢町長倉", "鎌ヶ谷市"}) {
    EXPECT_TRUE(BeginsAsWholeAddress(RealIndex(), Sj(whole))) << whole;
  }
  for (const char* rest : {"2-3-1 メゾン奥沢201", "四丁目2番8号", "霞が関ビル12階", ""}) {
    EXPECT_FALSE(BeginsAsWholeAddress(RealIndex(), Sj(rest))) << rest;
  }
}

TEST(ReadAddressRestTest, NumbersBuildingFloorAndRoom) {
  const struct {
    const char* rest;
    const char* before;
    std::vector<long> numbers;
    const char* building;
    const char* floor;
    const char* room;
  } cases[] = {
      // clang-format off
      {"四丁目2番8号", "", {4, 2, 8}, "", "", ""},
      {"二十三番地", "", {23}, "", "", ""},
      {"千二百三十四番地の五", "", {1234, 5}, "", "", ""},
      {"１２３４－５", "", {1234, 5}, "", "", ""},
      {"4丁目 2番 8号 Aビル", "", {4, 2, 8}, "Aビル", "", ""},
      {"2-3-1 201", "", {2, 3, 1}, "", "", "201"},         // a number after a blank
      {"2-3-1 No.5", "", {2, 3, 1}, "", "", "5"},
      {"2-3-1 コーポ5", "", {2, 3, 1}, "コーポ5", "", ""},  // one digit glued to a name
      {"2-3-1 コーポ501", "", {2, 3, 1}, "コーポ", "", "501"},
      {"2-3-1 コーポB1F", "", {2, 3, 1}, "コーポ", "B1", ""},
      {"2-3-1 十二階", "", {2, 3, 1}, "", "12", ""},
      {"字東原1234", "字東原", {1234}, "", "", ""},
      {"三田ビル", "三田ビル", {}, "", "", ""},             // 三 before no unit is a name
      {"第1地割10番地", "", {1, 10}, "", "", ""},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    const AddressRest rest = ReadAddressRest(Wide(Sj(c.rest)));
    EXPECT_EQ(Utf8Of(rest.text_before), c.before);
    std::vector<long> numbers;
    for (const BlockNumber& n : rest.numbers) numbers.push_back(n.value);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(Utf8Of(rest.building), c.building);
    EXPECT_EQ(rest.floor, c.floor);
    EXPECT_EQ(rest.room, c.room);
  }
  EXPECT_EQ(KanjiNumberValue(U"二〇五"), 205);
  EXPECT_EQ(KanjiNumberValue(U"十"), 10);
  EXPECT_EQ(KanjiNumberValue(U"三三十"), -1);
  EXPECT_EQ(KanjiNumberValue(U""), -1);
}

TEST(AreaNotesTest, NumberRangesWithBranchesAndUnitsBorrowed) {
  auto judge = [](const char* note, std::vector<BlockNumber> numbers) {
    return JudgeNote(Sj(note), AddressFacts{numbers, U"", "", U""}).verdict;
  };
  const NumberUnit none = NumberUnit::kNone;
  const NumberUnit chome = NumberUnit::kChome;
  EXPECT_EQ(judge("（１、２丁目）", {{2, none}}), NoteVerdict::kAdmits);  // １ borrows 丁目
  EXPECT_EQ(judge("（１、２丁目）", {{3, chome}}), NoteVerdict::kRefuses);
  EXPECT_EQ(judge("（１－１）", {{1, none}, {1, none}}), NoteVerdict::kAdmits);
  EXPECT_EQ(judge("（１－１）", {{1, none}, {2, none}}), NoteVerdict::kRefuses);
  EXPECT_EQ(judge("（１－１）", {{1, none}}), NoteVerdict::kUnknown);
  EXPECT_EQ(judge("（１２－３～１４－２番地）", {{13, none}}), NoteVerdict::kAdmits);
  EXPECT_EQ(judge("（１２－３～１４－２番地）", {{12, none}, {2, none}}), NoteVerdict::kRefuses);
  EXPECT_EQ(judge("（１２－３～１４－２番地）", {{14, none}, {3, none}}), NoteVerdict::kRefuses);
  EXPECT_EQ(judge("（１～５丁目）", {}), NoteVerdict::kUnknown);
  EXPECT_EQ(judge("（高層棟）（３階）", {}), NoteVerdict::kUnknown);  // no floor written
  EXPECT_EQ(judge("（その他）", {{1, none}}), NoteVerdict::kOtherwise);
  EXPECT_EQ(judge("", {{1, none}}), NoteVerdict::kNothing);
  EXPECT_EQ(judge("以下に掲載がない場合", {}), NoteVerdict::kNothing);
}

}  // namespace
}  // namespace novark::address
