// The address reader (ReadAddress, the English address) and the spelling
// folding over any typed text, against the areas of a few record lines: 東京都
// 港区 and 世田谷区, 札幌市中央区 with a town of two codes told apart by
// 丁目, a building with floors, a Kyoto town of street designations, a
// village of one code, and a split town.
//
// The input is the address as Shift-JIS bytes.
//
// Properties: a found address has areas, all of its one seven-digit code, and
// no error; an ambiguous one lists areas and says why; one not found lists
// none and says which part; the English form of a found address ends in its
// code and "Japan" and holds no control byte; folding maps every byte of its
// result back into the input, in order, and ends at the input's end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_parser.h"
#include "address/english_address.h"
#include "address/romanized_address.h"
#include "common/sjis.h"
#include "common/spelling_variants.h"
#include "fuzz/fuzz_check.h"

namespace {

using novark::fuzzing::Check;
using namespace novark::address;

// Record lines as the converter writes them, without their back-link.
constexpr const char* kLines[] = {
    R"x(13103,"105  ","1050000","ﾄｳｷｮｳﾄ","ﾐﾅﾄｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","東京都","港区","以下に掲載がない場合",0,0,0,0,0,0,"TOUKIYOUTO","MINATOKU","IKANIKEISAIGANAIBAAI")x",
    R"x(13103,"105  ","1050011","ﾄｳｷｮｳﾄ","ﾐﾅﾄｸ","ｼﾊﾞｺｳｴﾝ","東京都","港区","芝公園",0,0,1,0,0,0,"TOUKIYOUTO","MINATOKU","SIBAKOUEN")x",
    R"x(13103,"108  ","1080014","ﾄｳｷｮｳﾄ","ﾐﾅﾄｸ","ｼﾊﾞ","東京都","港区","芝",0,0,1,0,0,0,"TOUKIYOUTO","MINATOKU","SIBA")x",
    R"x(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢",0,0,1,0,0,0,"TOUKIYOUTO","SETAGAYAKU","OKUSAWA")x",
    R"x(13101,"100  ","1000013","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｶｽﾐｶﾞｾｷ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)","東京都","千代田区","霞が関（次のビルを除く）",0,0,1,0,0,0,"TOUKIYOUTO","TIYODAKU","KASUMIGASEKI")x",
    R"x(13101,"100  ","1006090","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｶｽﾐｶﾞｾｷｶｽﾐｶﾞｾｷﾋﾞﾙ(ﾁｶｲ･ｶｲｿｳﾌﾒｲ)","東京都","千代田区","霞が関霞が関ビル（地階・階層不明）",0,0,0,0,0,0,"TOUKIYOUTO","TIYODAKU","KASUMIGASEKIKASUMIGASEKIBIRU")x",
    R"x(13101,"100  ","1006012","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｶｽﾐｶﾞｾｷｶｽﾐｶﾞｾｷﾋﾞﾙ(12ｶｲ)","東京都","千代田区","霞が関霞が関ビル（１２階）",0,0,0,0,0,0,"TOUKIYOUTO","TIYODAKU","KASUMIGASEKIKASUMIGASEKIBIRU")x",
    R"x(01101,"060  ","0600001","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｷﾀ1ｼﾞｮｳﾆｼ(1-19ﾁｮｳﾒ)","北海道","札幌市中央区","北一条西（１～１９丁目）",1,0,1,0,0,0,"HOTUKAIDOU","SATUPOROSITIYUUOUKU","KITA1ZIYOUNISI")x",
    R"x(01101,"064  ","0640821","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｷﾀ1ｼﾞｮｳﾆｼ(20-28ﾁｮｳﾒ)","北海道","札幌市中央区","北一条西（２０～２８丁目）",1,0,1,0,0,0,"HOTUKAIDOU","SATUPOROSITIYUUOUKU","KITA1ZIYOUNISI")x",
    R"x(26102,"602  ","6028134","ｷｮｳﾄﾌ","ｷｮｳﾄｼｶﾐｷﾞｮｳｸ","ｲｯﾁｮｳﾒ","京都府","京都市上京区","一町目（大宮通椹木町下る、大宮通丸太町上る）",0,0,0,0,0,0,"KIYOUTOFU","KIYOUTOSIKAMIGIYOUKU","ITUTIYOUME")x",
    R"x(26102,"602  ","6028135","ｷｮｳﾄﾌ","ｷｮｳﾄｼｶﾐｷﾞｮｳｸ","ｲｯﾁｮｳﾒ","京都府","京都市上京区","一町目（新町通一条上る）",0,0,0,0,0,0,"KIYOUTOFU","KIYOUTOSIKAMIGIYOUKU","ITUTIYOUME")x",
    R"x(13362,"10003","1000301","ﾄｳｷｮｳﾄ","ﾄｼﾏﾑﾗ","ﾄｼﾏﾑﾗｲﾁｴﾝ","東京都","利島村","利島村一円",0,0,0,0,0,0,"TOUKIYOUTO","TOSIMAMURA","TOSIMAMURAITIEN")x",
    R"x(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","ｷｮｳﾜ(88-2､","北海道","千歳市","協和（８８－２、",1,0,0,0,0,0,"HOTUKAIDOU","TITOSESI","KIYOUWA(88-2")x",
    R"x(01224,"066  ","0660005","ﾎｯｶｲﾄﾞｳ","ﾁﾄｾｼ","1752ﾊﾞﾝﾁ)","北海道","千歳市","１７５２番地）",1,0,0,0,0,0,"HOTUKAIDOU","TITOSESI","1752BANTI)")x",
};

const AreaIndex& Index() {
  static const AreaIndex index = [] {
    AreaIndex built;
    long record = 0;
    for (const char* line : kLines) built.AddLine(novark::sjis::FromUtf8(line), ++record);
    built.Finish();
    return built;
  }();
  return index;
}

void CheckFolding(std::string_view text) {
  std::vector<std::size_t> origin;
  const std::string folded = novark::spelling::FoldSpelling(text, &origin);
  Check(origin.size() == folded.size() + 1, "one origin per folded byte, and the end");
  Check(origin.back() == text.size(), "the folded text ends at the input's end");
  for (std::size_t i = 1; i < origin.size(); ++i) {
    Check(origin[i - 1] <= origin[i] && origin[i] <= text.size(), "origins go forward, within");
  }
  Check(novark::spelling::FoldSpelling(text) == folded, "the same folding without origins");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFolding(text);
  const AreaIndex& index = Index();
  const ReadAddressResult r = ReadAddress(index, text);
  switch (r.outcome) {
    case ReadAddressResult::Outcome::kFound:
      Check(!r.areas.empty() && r.error.empty(), "a found address has areas and no error");
      Check(r.postal_code.size() == 7, "a found address has a code of seven digits");
      for (AreaIndex::AreaId id : r.areas) {
        Check(index.PostalCode(id) == r.postal_code, "the areas of a found address share its code");
      }
      break;
    case ReadAddressResult::Outcome::kAmbiguous:
      Check(!r.areas.empty() && !r.error.empty(), "an ambiguous address lists areas, says why");
      break;
    case ReadAddressResult::Outcome::kNotFound:
      Check(r.areas.empty() && !r.error.empty(), "an address not found says which part");
      break;
  }
  if (r.outcome == ReadAddressResult::Outcome::kFound) {
    const EnglishAddress e = MakeEnglishAddress(index, r);
    Check(e.line.ends_with(HyphenatedPostalCode(r.postal_code) + ", Japan"),
          "the English line ends in the code and Japan");
    for (char c : e.line) {
      Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "no control byte in the line");
    }
  }
  return 0;
}
