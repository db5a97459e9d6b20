// Every text of the viewer, pinned by its spelling: each constant against the
// text the program shows, character for character, and each one a text that
// Shift-JIS holds (the core hands them to the window as Shift-JIS bytes).
#include "viewer/core/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/sjis.h"

namespace novark::viewer {
namespace {

// The name serves only to identify the entry in a failure message. The literal is typed out again
// here and not derived from the constant, so an edit to either one alone fails the test. Both
// views own nothing and rely on text that lives as long as the program.
struct Pinned {
  const char* name;
  std::string_view constant;
  std::string_view literal;
};

// Look-alikes that must not slip in: the full-width space in the caption and
// in 世田谷区　奥沢, the full-width equals sign in レコード位置＝, the
// long-vowel marks and the half-width parentheses.
const Pinned kTexts[] = {
    {"kFontName", texts::kFontName, "ＭＳ Ｐゴシック"},
    {"kMutexName", texts::kMutexName, "DoubleOpenChk"},
    {"kFormCaption", texts::kFormCaption, "TOKIVA　Vr1.31"},
    {"kRadioButton1Caption", texts::kRadioButton1Caption, "ローマ字読み"},
    {"kRadioButton2Caption", texts::kRadioButton2Caption, "カナ文字読み"},
    {"kRadioButton3Caption", texts::kRadioButton3Caption, "漢字文字入力"},
    {"kLabel1Reading", texts::kLabel1Reading, "読み検索項目の選択"},
    {"kLabel1Kanji", texts::kLabel1Kanji, "都道府県名の選択"},
    {"kLabel11Romaji", texts::kLabel11Romaji,
     "ローマ字は大小両方可・読みは途中でも可\n入力してEnter(Return)キーを押してください"},
    {"kLabel11Kana", texts::kLabel11Kana,
     "読みは途中でも可\n入力してEnter(Return)キーを押してください"},
    {"kLabel11Kanji", texts::kLabel11Kanji,
     "都道府県以外の検索漢字文字を入力して\nEnter(Return)キーを押してください"},
    {"kLabel14Caption", texts::kLabel14Caption,
     "条件付きは、「世田谷区　奥沢」のよう\nに間にスペースを入れます。"},
    {"kLabel15Caption", texts::kLabel15Caption, "注)サ行濁点はZA.ZI.ZU・・です"},
    {"kLabel2Caption", texts::kLabel2Caption, "新郵便番号"},
    {"kLabel3Caption", texts::kLabel3Caption, "都道府県名"},
    {"kLabel4Caption", texts::kLabel4Caption, "市区町村名"},
    {"kLabel5Caption", texts::kLabel5Caption, "条丁小番名"},
    {"kButton1Caption", texts::kButton1Caption, "閉じる"},
    {"kButton2Caption", texts::kButton2Caption, "前へ"},
    {"kButton3Caption", texts::kButton3Caption, "次へ"},
    {"kButton4Caption", texts::kButton4Caption, "最初に戻す"},
    {"kButton5Caption", texts::kButton5Caption, "コピー"},
    {"kButton5Hint", texts::kButton5Hint,
     "選択範囲をクリップボードへコピーします他のソフトで貼り付けできます"},
    {"kMemo1Hint", texts::kMemo1Hint,
     "マウスでドラッグしてコピーボタンでクリップボードへコピーできます"},
    {"kRecordPositionPrefix", texts::kRecordPositionPrefix, "レコード位置＝ "},
    {"kSearchCountPrefix", texts::kSearchCountPrefix, "検索数="},
    {"kDataFileOpenError", texts::kDataFileOpenError, "novark2.csv File Open Error"},
    {"kReadingNotFound", texts::kReadingNotFound, "指定地域が見つかりません\n再入力してください"},
    {"kKanjiNotFound", texts::kKanjiNotFound, "指定地域が見つかりません"},
    {"kDataFileChanged", texts::kDataFileChanged,
     "データファイルが変更されました\n再検索してください"},
    {"kDataFileIncomplete", texts::kDataFileIncomplete,
     "データファイルが完全ではありません(終了マークがありません)"},
    {"kDataFileAmbiguous", texts::kDataFileAmbiguous,
     "更新時刻の同じデータファイルが複数あります\n次のファイルを開きました:\n"},
    {"kCopyRomanizedAddress", texts::kCopyRomanizedAddress, "ローマ字住所をコピー"},
    {"kCopyAddress", texts::kCopyAddress, "住所をコピー"},
    {"kSearchItems[0]", texts::kSearchItems[0], "都道府県名"},
    {"kSearchItems[1]", texts::kSearchItems[1], "市町村区名"},
    {"kSearchItems[2]", texts::kSearchItems[2], "条丁目名"},
    {"kSearchItems[3]", texts::kSearchItems[3], "郵便番号"},
};

// Two things are checked for each entry: the spelling, and that the text survives the way to
// Shift-JIS and back. A new constant is covered only once it has its own row in the table.
TEST(ViewerTexts, EachConstantIsTheTextShownToTheCharacter) {
  for (const Pinned& text : kTexts) {
    EXPECT_EQ(text.constant, text.literal) << text.name;
    // Starts as false so that a conversion which never sets the flag counts as a failure.
    bool lossless = false;
    const std::string sjis = sjis::FromUtf8(text.constant, &lossless);
    EXPECT_TRUE(lossless) << text.name << " has a character Shift-JIS cannot hold";
    // The flag alone would not notice a character mapped to a different one that Shift-JIS does
    // hold, such as a look-alike. Converting back and comparing with the constant does.
    EXPECT_EQ(sjis::ToUtf8(sjis), text.constant) << text.name;
  }
}

// All names are joined into one string and compared at once, so a name that is missing, doubled,
// misspelled or moved fails the same check.
TEST(ViewerTexts, ThePrefecturesInTheirOrder) {
  // This is not the order of the standard prefecture codes: 秋田県 stands before 宮城県, 長野県 before 山梨県
  // and 奈良県 before 大阪府. Sorting the list by those codes would fail here. Each piece but the last
  // ends in a space, because the compiler joins the pieces without adding one.
  constexpr std::string_view kInOrder =
      "北海道 青森県 岩手県 秋田県 宮城県 山形県 福島県 茨城県 栃木県 群馬県 埼玉県 千葉県 "
      "東京都 神奈川県 新潟県 富山県 石川県 福井県 長野県 山梨県 岐阜県 静岡県 愛知県 三重県 "
      "滋賀県 京都府 奈良県 大阪府 兵庫県 和歌山県 鳥取県 島根県 岡山県 広島県 山口県 徳島県 "
      "香川県 愛媛県 高知県 福岡県 佐賀県 長崎県 熊本県 大分県 宮崎県 鹿児島県 沖縄県";
  std::string joined;
  for (std::string_view name : texts::kPrefectures) {
    // The space goes in front of each name except the first, when the joined text is still empty,
    // so none is left at the end: "北海道", then "北海道 青森県".
    joined += std::string(joined.empty() ? "" : " ") + std::string(name);
    // 6 Shift-JIS bytes each, 8 for the three four-character names.
    const std::size_t bytes = sjis::FromUtf8(name).size();
    // A kanji takes two bytes in Shift-JIS, so 東京都 gives 6 and 神奈川県 gives 8. A character that
    // could not be converted, or a stray space in a name, would be likely to show as another
    // length.
    EXPECT_TRUE(bytes == 6 || bytes == 8) << name;
  }
  EXPECT_EQ(joined, kInOrder);
}

}  // namespace
}  // namespace novark::viewer
