// The romanized address as a Japanese reader would sign it: a table of kanji
// and kana in, address out, one row at least for each rule (and rows that the
// rules must leave as they are), and the whole real list read for words that
// no rule may leave glued.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "address/place_names.h"
#include "address/postal_area.h"
#include "address/town_words.h"
#include "address/word_joins.h"
#include "tests/support/record_files.h"

namespace novark::address {
namespace {

using testing::ReadBytes;
using testing::RealRecordFile;
using testing::Sj;

// A record line of the list's shape with these fields (UTF-8); the town and
// its reading with their note, as the list writes them.
std::string Line(const char* code, const char* prefecture, const char* prefecture_kana,
                 const char* city, const char* city_kana, const char* town, const char* town_kana) {
  return Sj(std::string("00000,\"000  \",\"") + code + "\",\"" + prefecture_kana + "\",\"" +
            city_kana + "\",\"" + town_kana + "\",\"" + prefecture + "\",\"" + city + "\",\"" +
            town + "\",0,0,0,0,0,0");
}

TEST(RomanizedAddressTest, ReadsAsAJapaneseReaderWouldSignIt) {
  const struct {
    const char* code;
    const char* prefecture;
    const char* prefecture_kana;
    const char* city;
    const char* city_kana;
    const char* town;
    const char* town_kana;
    const char* address;
  } rows[] = {
      // Two words meeting keep both vowels: after の, ノ, 之 …
      {"1000005", "東京都", "ﾄｳｷｮｳﾄ", "千代田区", "ﾁﾖﾀﾞｸ", "丸の内（次のビルを除く）",
       "ﾏﾙﾉｳﾁ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)", "Marunouchi, Chiyoda-ku, Tokyo 100-0005"},
      {"3810400", "長野県", "ﾅｶﾞﾉｹﾝ", "下高井郡山ノ内町", "ｼﾓﾀｶｲｸﾞﾝﾔﾏﾉｳﾁﾏﾁ", "以下に掲載がない場合",
       "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "Yamanouchi-machi, Shimotakai-gun, Nagano 381-0400"},
      // … and before a kanji that begins a word with the vowel.
      {"6680000", "兵庫県", "ﾋｮｳｺﾞｹﾝ", "豊岡市", "ﾄﾖｵｶｼ", "以下に掲載がない場合", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ",
       "Toyooka-shi, Hyogo 668-0000"},
      {"2995206", "千葉県", "ﾁﾊﾞｹﾝ", "勝浦市", "ｶﾂｳﾗｼ", "佐野", "ｻﾉ",
       "Sano, Katsuura-shi, Chiba 299-5206"},
      {"1500012", "東京都", "ﾄｳｷｮｳﾄ", "渋谷区", "ｼﾌﾞﾔｸ", "広尾", "ﾋﾛｵ",
       "Hiroo, Shibuya-ku, Tokyo 150-0012"},
      {"3841102", "長野県", "ﾅｶﾞﾉｹﾝ", "南佐久郡小海町", "ﾐﾅﾐｻｸｸﾞﾝｺｳﾐﾏﾁ", "小海", "ｺｳﾐ",
       "Koumi, Koumi-machi, Minamisaku-gun, Nagano 384-1102"},
      {"5030202", "岐阜県", "ｷﾞﾌｹﾝ", "安八郡輪之内町", "ｱﾝﾊﾟﾁｸﾞﾝﾜﾉｳﾁﾁｮｳ", "大藪", "ｵｵﾔﾌﾞ",
       "Oyabu, Wanouchi-cho, Anpachi-gun, Gifu 503-0202"},
      {"7014200", "岡山県", "ｵｶﾔﾏｹﾝ", "瀬戸内市", "ｾﾄｳﾁｼ", "以下に掲載がない場合",
       "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "Setouchi-shi, Okayama 701-4200"},
      // A long vowel inside one kanji stays one: 大 ｵｵ, 東京, 大阪; 大 before
      // 小 read ｼｮｳ; 大 after 尾.
      {"9999901", "大分県", "ｵｵｲﾀｹﾝ", "大分市", "ｵｵｲﾀｼ", "大内", "ｵｵｳﾁ",
       "Ouchi, Oita-shi, Oita 999-9901"},
      {"9999902", "大阪府", "ｵｵｻｶﾌ", "大阪市北区", "ｵｵｻｶｼｷﾀｸ", "東天満", "ﾋｶﾞｼﾃﾝﾏ",
       "Higashitemma, Kita-ku, Osaka-shi, Osaka 999-9902"},
      {"8950061", "鹿児島県", "ｶｺﾞｼﾏｹﾝ", "薩摩川内市", "ｻﾂﾏｾﾝﾀﾞｲｼ", "大小路町", "ｵｵｼｮｳｼﾞﾁｮｳ",
       "Oshojicho, Satsumasendai-shi, Kagoshima 895-0061"},
      {"5011523", "岐阜県", "ｷﾞﾌｹﾝ", "本巣市", "ﾓﾄｽｼ", "根尾大河原", "ﾈｵｵｵｶﾜﾗ",
       "Neookawara, Motosu-shi, Gifu 501-1523"},
      // Two kanji that make one word (河 ｺｳ and 内 ﾁ), names with a spelling
      // of their own, n before b, m, p where a place writes it so.
      {"8740000", "大分県", "ｵｵｲﾀｹﾝ", "別府市", "ﾍﾞｯﾌﾟｼ", "河内", "ｺｳﾁ",
       "Kochi, Beppu-shi, Oita 874-0000"},
      {"1980000", "東京都", "ﾄｳｷｮｳﾄ", "青梅市", "ｵｳﾒｼ", "以下に掲載がない場合", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ",
       "Ome-shi, Tokyo 198-0000"},
      {"9760000", "福島県", "ﾌｸｼﾏｹﾝ", "相馬市", "ｿｳﾏｼ", "以下に掲載がない場合", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ",
       "Soma-shi, Fukushima 976-0000"},
      {"3210000", "栃木県", "ﾄﾁｷﾞｹﾝ", "真岡市", "ﾓｵｶｼ", "以下に掲載がない場合", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ",
       "Moka-shi, Tochigi 321-0000"},
      {"5620000", "大阪府", "ｵｵｻｶﾌ", "箕面市", "ﾐﾉｵｼ", "以下に掲載がない場合", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ",
       "Minoh-shi, Osaka 562-0000"},
      {"9640000", "福島県", "ﾌｸｼﾏｹﾝ", "二本松市", "ﾆﾎﾝﾏﾂｼ", "以下に掲載がない場合",
       "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "Nihonmatsu-shi, Fukushima 964-0000"},
      {"1050004", "東京都", "ﾄｳｷｮｳﾄ", "港区", "ﾐﾅﾄｸ", "新橋", "ｼﾝﾊﾞｼ",
       "Shimbashi, Minato-ku, Tokyo 105-0004"},
      // Prefectures and 郡 by their own English names.
      {"3710001", "群馬県", "ｸﾞﾝﾏｹﾝ", "前橋市", "ﾏｴﾊﾞｼｼ", "荻窪町", "ｵｷﾞｸﾎﾞﾏﾁ",
       "Ogikubomachi, Maebashi-shi, Gunma 371-0001"},
      {"3703503", "群馬県", "ｸﾞﾝﾏｹﾝ", "北群馬郡榛東村", "ｷﾀｸﾞﾝﾏｸﾞﾝｼﾝﾄｳﾑﾗ", "新井", "ｱﾗｲ",
       "Arai, Shinto-mura, Kitagunma-gun, Gunma 370-3503"},
      // An island apart from its village.
      {"1001212", "東京都", "ﾄｳｷｮｳﾄ", "三宅島三宅村", "ﾐﾔｹｼﾞﾏﾐﾔｹﾑﾗ", "阿古", "ｱｺ",
       "Ako, Miyake-mura, Miyakejima, Tokyo 100-1212"},
      // Numbers and units; the words around them apart.
      {"0600001", "北海道", "ﾎｯｶｲﾄﾞｳ", "札幌市中央区", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "北一条西（１～１９丁目）",
       "ｷﾀ1ｼﾞｮｳﾆｼ(1-19ﾁｮｳﾒ)", "Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-0001"},
      {"0640951", "北海道", "ﾎｯｶｲﾄﾞｳ", "札幌市中央区", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "宮の森一条", "ﾐﾔﾉﾓﾘ1ｼﾞｮｳ",
       "Miyanomori 1-jo, Chuo-ku, Sapporo-shi, Hokkaido 064-0951"},
      {"0630861", "北海道", "ﾎｯｶｲﾄﾞｳ", "札幌市西区", "ｻｯﾎﾟﾛｼﾆｼｸ", "八軒八条東", "ﾊﾁｹﾝ8ｼﾞｮｳﾋｶﾞｼ",
       "Hachiken 8-jo Higashi, Nishi-ku, Sapporo-shi, Hokkaido 063-0861"},
      {"9999903", "秋田県", "ｱｷﾀｹﾝ", "にかほ市", "ﾆｶﾎｼ", "象潟町１丁目塩越", "ｷｻｶﾀﾏﾁ1ﾁｮｳﾒｼｵｺｼ",
       "Kisakatamachi 1-chome Shiokoshi, Nikaho-shi, Akita 999-9903"},
      {"9482164", "新潟県", "ﾆｲｶﾞﾀｹﾝ", "十日町市", "ﾄｵｶﾏﾁｼ", "高田町一丁目", "ﾀｶﾀﾞﾁｮｳｲｯﾁｮｳﾒ",
       "Takadacho 1-chome, Tokamachi-shi, Niigata 948-2164"},
      {"0252500", "岩手県", "ｲﾜﾃｹﾝ", "和賀郡西和賀町", "ﾜｶﾞｸﾞﾝﾆｼﾜｶﾞﾏﾁ", "上野々３９地割",
       "ｳｴﾉﾉ39ﾁﾜﾘ", "Uenono 39-chiwari, Nishiwaga-machi, Waga-gun, Iwate 025-2500"},
      {"0282102", "岩手県", "ｲﾜﾃｹﾝ", "九戸郡洋野町", "ｸﾉﾍｸﾞﾝﾋﾛﾉﾁｮｳ", "種市第１５地割～第２１地割",
       "ﾀﾈｲﾁﾀﾞｲ15ﾁﾜﾘ-ﾀﾞｲ21ﾁﾜﾘ",
       "Taneichi Dai 15-chiwari - Dai 21-chiwari, Hirono-cho, Kunohe-gun, Iwate 028-2102"},
      {"3700523", "群馬県", "ｸﾞﾝﾏｹﾝ", "邑楽郡大泉町", "ｵｳﾗｸﾞﾝｵｵｲｽﾞﾐﾏﾁ", "大泉町西井出８２４０－１",
       "ｵｵｲｽﾞﾐﾁｮｳﾆｼｲﾃﾞ8240-1", "Oizumicho Nishiide 8240-1, Oizumi-machi, Ora-gun, Gunma 370-0523"},
      // Buildings: letters as letters, the building apart, the floor as 1F.
      {"1006890", "東京都", "ﾄｳｷｮｳﾄ", "千代田区", "ﾁﾖﾀﾞｸ", "大手町ＪＡビル（地階・階層不明）",
       "ｵｵﾃﾏﾁｼﾞｪｲｴｲﾋﾞﾙ(ﾁｶｲ･ｶｲｿｳﾌﾒｲ)", "Otemachi JA Building, Chiyoda-ku, Tokyo 100-6890"},
      {"1007001", "東京都", "ﾄｳｷｮｳﾄ", "千代田区", "ﾁﾖﾀﾞｸ", "丸の内ＪＰタワー（１階）",
       "ﾏﾙﾉｳﾁｼﾞｪｲﾋﾟｰﾀﾜｰ(1ｶｲ)", "Marunouchi JP Tower 1F, Chiyoda-ku, Tokyo 100-7001"},
      {"9806030", "宮城県", "ﾐﾔｷﾞｹﾝ", "仙台市青葉区", "ｾﾝﾀﾞｲｼｱｵﾊﾞｸ",
       "中央ＳＳ３０住友生命仙台中央ビル（３０階）", "ﾁｭｳｵｳSS30ｽﾐﾄﾓｾｲﾒｲｾﾝﾀﾞｲﾁｭｳｵｳﾋﾞﾙ(30ｶｲ)",
       "Chuo SS30 Sumitomoseimeisendaichuo Building 30F, Aoba-ku, Sendai-shi, Miyagi 980-6030"},
      {"1076390", "東京都", "ﾄｳｷｮｳﾄ", "港区", "ﾐﾅﾄｸ", "赤坂赤坂Ｂｉｚタワー（地階・階層不明）",
       "ｱｶｻｶｱｶｻｶﾋﾞｽﾞﾀﾜｰ(ﾁｶｲ･ｶｲｿｳﾌﾒｲ)", "Akasaka Akasaka Biz Tower, Minato-ku, Tokyo 107-6390"},
      {"1000006", "東京都", "ﾄｳｷｮｳﾄ", "千代田区", "ﾁﾖﾀﾞｸ", "丸の内新丸の内ビルディング（１階）",
       "ﾏﾙﾉｳﾁｼﾝﾏﾙﾉｳﾁﾋﾞﾙﾃﾞｨﾝｸﾞ(1ｶｲ)",
       "Marunouchi Shimmarunouchi Building 1F, Chiyoda-ku, Tokyo 100-0006"},
      // Loanwords from the table; katakana that is no loanword stays Japanese.
      {"0610225", "北海道", "ﾎｯｶｲﾄﾞｳ", "石狩郡当別町", "ｲｼｶﾘｸﾞﾝﾄｳﾍﾞﾂﾁｮｳ", "スウェーデンヒルズ",
       "ｽｳｪｰﾃﾞﾝﾋﾙｽﾞ", "Sweden Hills, Tobetsu-cho, Ishikari-gun, Hokkaido 061-0225"},
      {"9392706", "富山県", "ﾄﾔﾏｹﾝ", "富山市", "ﾄﾔﾏｼ", "婦中町上吉川ニュータウン",
       "ﾌﾁｭｳﾏﾁｶﾐﾖｼｶﾜﾆｭｰﾀｳﾝ", "Fuchumachi Kamiyoshikawa New Town, Toyama-shi, Toyama 939-2706"},
      {"0393300", "青森県", "ｱｵﾓﾘｹﾝ", "上北郡七戸町", "ｶﾐｷﾀｸﾞﾝｼﾁﾉﾍﾏﾁ", "下タノ沢", "ｼﾓﾀﾉｻﾜ",
       "Shimotanosawa, Shichinohe-machi, Kamikita-gun, Aomori 039-3300"},
      // Names joined by 、 or ・, and a former town at the head of a name.
      {"7614100", "香川県", "ｶｶﾞﾜｹﾝ", "小豆郡土庄町", "ｼｮｳｽﾞｸﾞﾝﾄﾉｼｮｳﾁｮｳ", "甲、乙", "ｺｳ､ｵﾂ",
       "Ko Otsu, Tonosho-cho, Shozu-gun, Kagawa 761-4100"},
      {"1070052", "東京都", "ﾄｳｷｮｳﾄ", "港区", "ﾐﾅﾄｸ", "赤坂ミッドタウン・タワー", "ｱｶｻｶﾐｯﾄﾞﾀｳﾝ･ﾀﾜｰ",
       "Akasaka Midtown Tower, Minato-ku, Tokyo 107-0052"},
      {"7311142", "広島県", "ﾋﾛｼﾏｹﾝ", "広島市安佐北区", "ﾋﾛｼﾏｼｱｻｷﾀｸ", "安佐町飯室", "ｱｻﾁｮｳｲﾑﾛ",
       "Asacho Imuro, Asakita-ku, Hiroshima-shi, Hiroshima 731-1142"},
      {"1770044", "東京都", "ﾄｳｷｮｳﾄ", "練馬区", "ﾈﾘﾏｸ", "関町東", "ｾｷﾏﾁﾋｶﾞｼ",
       "Sekimachi Higashi, Nerima-ku, Tokyo 177-0044"},
      {"1940032", "東京都", "ﾄｳｷｮｳﾄ", "町田市", "ﾏﾁﾀﾞｼ", "本町田", "ﾎﾝﾏﾁﾀﾞ",
       "Hommachida, Machida-shi, Tokyo 194-0032"},
      // A special text with a note after it is a note.
      {"7660002", "香川県", "ｶｶﾞﾜｹﾝ", "仲多度郡琴平町", "ﾅｶﾀﾄﾞｸﾞﾝｺﾄﾋﾗﾁｮｳ",
       "琴平町の次に１～４２６番地がくる場合（川東）", "ｺﾄﾋﾗﾁｮｳﾉﾂｷﾞﾆ1-426ﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ(ｶﾜﾋｶﾞｼ)",
       "Kotohira-cho, Nakatado-gun, Kagawa 766-0002"},
      // Already right, and left so.
      {"1540001", "東京都", "ﾄｳｷｮｳﾄ", "世田谷区", "ｾﾀｶﾞﾔｸ", "池尻", "ｲｹｼﾞﾘ",
       "Ikejiri, Setagaya-ku, Tokyo 154-0001"},
      {"0600042", "北海道", "ﾎｯｶｲﾄﾞｳ", "札幌市中央区", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "大通西（１～１９丁目）",
       "ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)", "Odorinishi, Chuo-ku, Sapporo-shi, Hokkaido 060-0042"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.town);
    const std::optional<PostalArea> area =
        AreaOfLine(Line(row.code, row.prefecture, row.prefecture_kana, row.city, row.city_kana,
                        row.town, row.town_kana),
                   1);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->romanized_address, row.address);
  }
}

TEST(RomanizedAddressTest, SeamsStandWhereTheKanjiShowAWordStarting) {
  const struct {
    const char* kanji;
    const char* kana;
    std::vector<std::size_t> seams;  // byte offsets into the kana
  } rows[] = {
      {"丸の内", "ﾏﾙﾉｳﾁ", {3}},
      {"豊岡", "ﾄﾖｵｶ", {2}},
      {"大内", "ｵｵｳﾁ", {2}},                 // after the ｵｵ of 大, not inside it
      {"東京", "ﾄｳｷｮｳ", {}},                 // long vowels of one kanji each
      {"相馬", "ｿｳﾏ", {}},                   // 相 ｿｳ and 馬 ﾏ
      {"牛島", "ｳｼｼﾞﾏ", {}},                 // the first kanji starts the name anyway
      {"嵯峨水尾大岩", "ｻｶﾞﾐｽﾞｵｵｵｲﾜ", {7}},  // 大, not 尾 a second time
  };
  for (const auto& row : rows) {
    EXPECT_EQ(WordSeams(Sj(row.kanji), Sj(row.kana)), row.seams) << row.kanji;
  }
}

// Whether `address` holds a unit or word glued where a reader expects two:
// 1jo, 1chome, lower-case letters right after a digit, chome run into the
// word before or after it.
bool HasGluedUnit(const std::string& address) {
  for (std::size_t i = 0; i + 1 < address.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(address[i])) &&
        std::islower(static_cast<unsigned char>(address[i + 1]))) {
      return true;
    }
  }
  for (std::size_t at = address.find("chome"); at != std::string::npos;
       at = address.find("chome", at + 1)) {
    const char before = at > 0 ? address[at - 1] : ' ';
    const char after = at + 5 < address.size() ? address[at + 5] : ' ';
    if (std::isalpha(static_cast<unsigned char>(before)) &&
        !std::isalpha(static_cast<unsigned char>(after))) {
      return true;  // Kita1chome's kind, a word ending in chome
    }
    if (before == '-' && std::isalpha(static_cast<unsigned char>(after))) return true;
  }
  return false;
}

TEST(RomanizedAddressTest, NoRealAddressGluesAUnitAndEveryPrefectureIsOneOfThe47) {
  EXPECT_EQ(PrefectureNames().size(), 47u);
  EXPECT_FALSE(HasGluedUnit("Kita 1-jo Nishi, Chuo-ku, Sapporo-shi, Hokkaido 060-0001"));
  EXPECT_FALSE(HasGluedUnit("Sanchomen, Konosu-shi, Saitama 369-0134"));
  EXPECT_TRUE(HasGluedUnit("Kita1jonishi, Chuo-ku"));
  EXPECT_TRUE(HasGluedUnit("Nishitamachisanchome, Koriyama-shi"));
  EXPECT_TRUE(HasGluedUnit("Kisakatamachi 1-chomeshiokoshi, Nikaho-shi"));

  const std::string bytes = ReadBytes(RealRecordFile());
  AreaGrouper grouper;
  long lines = 0;
  std::vector<std::string> glued;
  std::vector<std::string> prefectures;
  auto check = [&](const PostalArea& area) {
    lines += area.line_count;
    const std::string& address = area.romanized_address;
    if (HasGluedUnit(address)) glued.push_back(address);
    // "…, Gunma 371-0001": the prefecture is the last part before the code.
    const std::size_t last = address.rfind(", ");
    const std::string prefecture =
        address.substr(last + 2, address.size() - (last + 2) - std::string(" 000-0000").size());
    const std::vector<std::string>& names = PrefectureNames();
    if (std::find(names.begin(), names.end(), prefecture) == names.end()) {
      prefectures.push_back(address);
    }
  };
  long record = 0;
  for (std::size_t at = 0; at < bytes.size() && bytes[at] != '\x1A';) {
    const std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    if (auto area = grouper.Add(std::string_view(bytes).substr(at, end - at), ++record)) {
      check(*area);
    }
    at = end + 2;
  }
  if (auto area = grouper.Finish()) check(*area);
  EXPECT_EQ(lines, 124825);
  EXPECT_TRUE(glued.empty()) << glued.size() << ", the first: " << glued.front();
  EXPECT_TRUE(prefectures.empty()) << prefectures.size() << ", the first: " << prefectures.front();
}

// Whatever a crafted record file holds, the address is printable ASCII and
// is made at once: kanji, kana, letters, digits and marks thrown together.
TEST(RomanizedAddressTest, AnyTownReadsAsPrintableAscii) {
  const std::vector<std::string> kanji_pieces = {
      Sj("丸"),   Sj("の"), Sj("内"), Sj("大"), Sj("町"),     Sj("一"), Sj("条"),
      Sj("丁目"), Sj("１"), Sj("Ａ"), Sj("ｂ"), Sj("タワー"), Sj("、"), Sj("・"),
      Sj("～"),   Sj("－"), Sj("第"), Sj("棟"), "\x81",       "A"};
  const std::vector<std::string> kana_pieces = {
      Sj("ﾏﾙ"),  Sj("ﾉ"), Sj("ｳﾁ"), Sj("ｵｵ"), Sj("ﾁｮｳ"), "1",      Sj("ｼﾞｮｳ"), Sj("ﾁｮｳﾒ"), Sj("ｴｲ"),
      Sj("ﾀﾜｰ"), Sj("､"), Sj("･"),  "-",      Sj("ﾀﾞｲ"), Sj("ﾄｳ"), "\xDE",     "\x82",     "b"};
  unsigned seed = 20;
  auto next = [&seed](std::size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::size_t>((seed >> 16) % n);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string kanji;
    std::string kana;
    for (std::size_t k = next(24); k > 0; --k) kanji += kanji_pieces[next(kanji_pieces.size())];
    for (std::size_t k = next(24); k > 0; --k) kana += kana_pieces[next(kana_pieces.size())];
    for (bool building : {false, true}) {
      const std::string town = RomanizeTown(kanji, kana, building);
      for (char c : town) {
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << round << ": " << town;
      }
    }
  }
}

}  // namespace
}  // namespace novark::address
