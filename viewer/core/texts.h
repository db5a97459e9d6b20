// Every caption, item and message of the viewer, in one place, as UTF-8.
//
// The core hands them to its window as Shift-JIS bytes (sjis::FromUtf8). They
// are the program's own texts, kept to the character: the item "市町村区名"
// beside the title "市区町村名", the full-width space in the form caption and
// in "世田谷区　奥沢", the full-width equals sign in "レコード位置＝ ".
#pragma once

#include <array>
#include <string_view>

namespace novark::viewer::texts {

inline constexpr std::string_view kFontName = "ＭＳ Ｐゴシック";
inline constexpr std::string_view kMutexName = "DoubleOpenChk";

// Start state (FormCreate).
inline constexpr std::string_view kFormCaption = "TOKIVA　Vr1.31";
inline constexpr std::string_view kRadioButton1Caption = "ローマ字読み";
inline constexpr std::string_view kRadioButton2Caption = "カナ文字読み";
inline constexpr std::string_view kRadioButton3Caption = "漢字文字入力";
inline constexpr std::string_view kLabel1Reading = "読み検索項目の選択";
inline constexpr std::string_view kLabel1Kanji = "都道府県名の選択";
inline constexpr std::string_view kLabel11Romaji =
    "ローマ字は大小両方可・読みは途中でも可\n入力してEnter(Return)キーを押してください";
inline constexpr std::string_view kLabel11Kana =
    "読みは途中でも可\n入力してEnter(Return)キーを押してください";
inline constexpr std::string_view kLabel11Kanji =
    "都道府県以外の検索漢字文字を入力して\nEnter(Return)キーを押してください";
inline constexpr std::string_view kLabel14Caption =
    "条件付きは、「世田谷区　奥沢」のよう\nに間にスペースを入れます。";
inline constexpr std::string_view kLabel15Caption = "注)サ行濁点はZA.ZI.ZU・・です";
inline constexpr std::string_view kLabel2Caption = "新郵便番号";
inline constexpr std::string_view kLabel3Caption = "都道府県名";
inline constexpr std::string_view kLabel4Caption = "市区町村名";
inline constexpr std::string_view kLabel5Caption = "条丁小番名";
inline constexpr std::string_view kButton1Caption = "閉じる";
inline constexpr std::string_view kButton2Caption = "前へ";
inline constexpr std::string_view kButton3Caption = "次へ";
inline constexpr std::string_view kButton4Caption = "最初に戻す";
inline constexpr std::string_view kButton5Caption = "コピー";
inline constexpr std::string_view kButton5Hint =
    "選択範囲をクリップボードへコピーします他のソフトで貼り付けできます";
inline constexpr std::string_view kMemo1Hint =
    "マウスでドラッグしてコピーボタンでクリップボードへコピーできます";

// Record panel and counts.
inline constexpr std::string_view kRecordPositionPrefix = "レコード位置＝ ";  // + number
inline constexpr std::string_view kSearchCountPrefix = "検索数=";             // + number
// The record panel's tooltip: the date of the list the data file was made
// from, where the converter kept it (format/list_date.h).
inline constexpr std::string_view kListDatePrefix = "データ: ";  // + 2026年6月5日

// Messages.
inline constexpr std::string_view kDataFileOpenError = "novark2.csv File Open Error";
// After it, on lines of their own: the folders looked in, one a line, when
// none held the file; the file found, when it would not open.
inline constexpr std::string_view kDataFileFoldersSearched = "次のフォルダを探しました:";
inline constexpr std::string_view kDataFileNotOpened = "次のファイルを開けませんでした:";
inline constexpr std::string_view kReadingNotFound = "指定地域が見つかりません\n再入力してください";
// A postal search for a business office's own code: the office is shown.
inline constexpr std::string_view kOfficeCode = "事業所の郵便番号です";
inline constexpr std::string_view kOfficeCountPrefix = "\n同じ郵便番号の事業所が";  // + count
inline constexpr std::string_view kOfficeCountSuffix = "件あります(最初の事業所を表示)";
inline constexpr std::string_view kKanjiNotFound = "指定地域が見つかりません";
// A kanji listing that found nothing as typed and found records with the
// spelling variants folded.
inline constexpr std::string_view kKanjiFoundAsFolded =
    "入力どおりの表記では見つからないため、表記の違い (ケ・ヶ・が、の・ノ・之、"
    "旧字体と新字体、漢数字と数字など) を読み替えて探しました";
// A browse step after a new conversion rewrote the data file, or renamed a
// new one over it, under the record shown.
inline constexpr std::string_view kDataFileChanged =
    "データファイルが変更されました\n再検索してください";
// A read of the data file failed during a search or a step; the system's
// reason follows the first line ("(Input/output error)").
inline constexpr std::string_view kDataFileReadError =
    "データファイルの読み込みエラー\n再検索してください";
// The record panel's menu (right click).
inline constexpr std::string_view kCopyRomanizedAddress = "ローマ字住所をコピー";
inline constexpr std::string_view kCopyAddress = "住所をコピー";
inline constexpr std::string_view kMakeEnglishAddress = "英語の住所を作る…";

// The English address dialog (english_address_dialog.h), opened from that
// menu; "&" marks an access key. The second column names each field as
// forms abroad ask for it.
inline constexpr std::string_view kEnglishCaption = "英語の住所";
inline constexpr std::string_view kEnglishArea = "町域";
inline constexpr std::string_view kEnglishRest = "丁目・番地・建物・部屋(&R)";
inline constexpr std::string_view kEnglishRestHint =
    "例: 2-3-1 メゾン奥沢201 (住所全体の貼り付けも可)";
inline constexpr std::string_view kEnglishCopy = "コピー";
inline constexpr std::string_view kEnglishNoArea = "(住所全体を入力してください)";
// clang-format off
inline constexpr std::array<std::string_view, 7> kEnglishFields = {
    "英語の住所(&E)", "住所1行目(&1)", "住所2行目(&2)", "市区町村(&3)",
    "都道府県(&4)", "郵便番号(&5)", "国(&6)"};
inline constexpr std::array<std::string_view, 7> kEnglishFieldNames = {
    "", "Address line 1", "Address line 2", "City",
    "State / Province", "ZIP / Postal code", "Country"};
// clang-format on

// The record panel's menu: novark's About box (about_box.h).
inline constexpr std::string_view kAbout = "novarkについて…";
inline constexpr std::string_view kAboutTitle = "novarkについて";
inline constexpr std::string_view kAboutPurpose = "住所を読みで探す";
inline constexpr std::string_view kAboutRecordFile = "レコードファイル:";
inline constexpr std::string_view kAboutListDate = "郵便番号データの日付: ";  // + the date
inline constexpr std::string_view kAboutListDateUnknown = "不明";
inline constexpr std::string_view kAboutLicence =
    "ライセンス: MIT License\n郵便番号データ: 日本郵便株式会社 (自由に使用・再配布できます)";
// The kanji mode's prefecture box, under the field, when what was typed
// names no prefecture by its name or its reading.
inline constexpr std::string_view kNoSuchPrefecture = "一致する都道府県がありません";
// Several case variants of the record file's name, written at the same time.
inline constexpr std::string_view kDataFileAmbiguous =
    "更新時刻の同じデータファイルが複数あります\n次のファイルを開きました:\n";

// A second copy whose request to bring the running window to the front was
// not answered.
inline constexpr std::string_view kAlreadyRunning =
    "novarkはすでに起動しています\n起動中のウィンドウを前面に出せませんでした";

// Why a data file named on novark-cli's command line does not open, when it
// is a named pipe, a device or a socket.
inline constexpr std::string_view kDataFileNotRegular =
    "通常のファイルではありません(名前付きパイプやデバイスなど)";

// The data file taken belongs to another user (none of the user's own was
// there): kDataFileOfOtherUser + the user's name + kDataFileOfOtherUserEnd +
// the file's path.
inline constexpr std::string_view kDataFileOfOtherUser = "他のユーザー(";
inline constexpr std::string_view kDataFileOfOtherUserEnd = ")のデータファイルを開きました:\n";

// At start, when the data file holds records without the end mark after
// them (a run cut off, a copy cut short): it is searched all the same.
inline constexpr std::string_view kDataFileIncomplete =
    "データファイルが完全ではありません(終了マークがありません)";

// ComboBox1 in the reading modes; the index selects the field-selection row.
// clang-format off
inline constexpr std::array<std::string_view, 4> kSearchItems = {
    "都道府県名", "市町村区名", "条丁目名", "郵便番号"};
// clang-format on

// ComboBox1 in the kanji mode: PrefectureTable, in this order.
// clang-format off
inline constexpr std::array<std::string_view, 47> kPrefectures = {
    "北海道", "青森県", "岩手県", "秋田県", "宮城県", "山形県", "福島県", "茨城県",
    "栃木県", "群馬県", "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県",
    "石川県", "福井県", "長野県", "山梨県", "岐阜県", "静岡県", "愛知県", "三重県",
    "滋賀県", "京都府", "奈良県", "大阪府", "兵庫県", "和歌山県", "鳥取県", "島根県",
    "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
    "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"};
// clang-format on

}  // namespace novark::viewer::texts
