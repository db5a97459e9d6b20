// Every caption and message of the converter, in one place, as UTF-8.
//
// The core hands them to its window as Shift-JIS bytes (sjis::FromUtf8); the
// Qt form takes the captions from here directly. Each text is the program's
// own and is kept to the character: "フアイル" with a full-size ア, "オ－プン"
// and "エラ－" with the full-width minus (Shift-JIS 0x81 0x7C).
#pragma once

#include <string_view>

namespace novark::converter::texts {

// Window.
inline constexpr std::string_view kFormCaption = "RIMESTA";
inline constexpr std::string_view kLabel2Caption = "KEN_ALL.CSV専用";
inline constexpr std::string_view kLabel3Caption = "出力File名=NOVARK2.CSV";
inline constexpr std::string_view kEdit1Text = "KEN_ALL.CSV";
inline constexpr std::string_view kEdit1Hint = "Enterキーを押して実行ボタンをクリックする";
inline constexpr std::string_view kButton1Caption = "実行";
inline constexpr std::string_view kFontName = "ＭＳ Ｐゴシック";
// Beyond the form's own controls: the working folder, shown under Label3,
// and the button beside Edit1 that opens a file chooser.
inline constexpr std::string_view kFolderPrefix = "フォルダ=";  // + the folder's path
inline constexpr std::string_view kBrowseCaption = "参照…";
inline constexpr std::string_view kBrowseHint = "郵便番号データのファイルを選びます";
inline constexpr std::string_view kChooserTitle = "郵便番号データを選んでください";
inline constexpr std::string_view kChooserFilters =
    "住所の郵便番号データ (ken_all.csv ken_all.zip utf_ken_all.csv utf_ken_all.zip);;"
    "事業所の個別郵便番号データ (jigyosyo.csv jigyosyo.zip);;"
    "CSV・ZIPファイル (*.csv *.zip);;"
    "すべてのファイル (*)";

// Messages.
inline constexpr std::string_view kOutputOpenError = "指定フアイルがオ－プンできません\n";
inline constexpr std::string_view kInputNotFound = "指定ファイルが見つかりません";
inline constexpr std::string_view kConversionDone = "変換修正完了";
inline constexpr std::string_view kRecordCountPrefix = "総レコード数= ";  // + count
inline constexpr std::string_view kWriteErrorPrefix = "書き込みエラ－=";  // + line number
inline constexpr std::string_view kWriteErrorSuffix = "番目";

// After a finished run that replaced a record file: the line under the
// count, and what is said when the change report beside the record file
// (NOVARK2-changes.txt) could not be made.
inline constexpr std::string_view kChangesPrefix = "前回との違い: ";  // + 追加 N, 削除 N, 変更 N
inline constexpr std::string_view kChangesNotCompared =
    "前回のレコードファイルと比べられませんでした";
inline constexpr std::string_view kChangesNotWritten =
    "前回との違いを書き出せませんでした: ";  // + file
// The list's date beside the record file (NOVARK2.date) could not be kept.
inline constexpr std::string_view kListDateNotWritten =
    "データの日付を書き出せませんでした: ";  // + file

// Failures the run reports beyond a failed write; each names the input line
// (1-based) and says that nothing was completed.
inline constexpr std::string_view kLineTooLongPrefix = "入力の";  // + line number
inline constexpr std::string_view kLineTooLongSuffix =
    "行目が長すぎます(1022バイトまで)\n変換を中止しました";
inline constexpr std::string_view kNulBytePrefix = "入力の";  // + line number
inline constexpr std::string_view kNulByteSuffix = "行目にNULバイトがあります\n変換を中止しました";
inline constexpr std::string_view kReadErrorPrefix = "入力の読み込みエラー=";  // + line number
inline constexpr std::string_view kReadErrorSuffix = "行目\n変換を中止しました";
inline constexpr std::string_view kReadingTooLongPrefix = "入力の";  // + line number
inline constexpr std::string_view kReadingTooLongSuffix =
    "行目の読みはローマ字にすると長すぎます\n変換を中止しました";
inline constexpr std::string_view kZipDamagedPrefix = "ZIPファイルの中身が壊れています(入力の";
inline constexpr std::string_view kZipDamagedSuffix = "行目)\n変換を中止しました";
inline constexpr std::string_view kNotListShapedPrefix = "入力の";  // + line number
inline constexpr std::string_view kNotListShapedSuffix =
    "行目は郵便番号データの形ではありません\n変換を中止しました";
inline constexpr std::string_view kNotOfficeShapedSuffix =
    "行目は事業所の郵便番号データの形ではありません\n変換を中止しました";
// After the count of a business-office run: the offices whose town was not
// found in the record file beside it.
inline constexpr std::string_view kTownsMissingPrefix = " (ローマ字の町域なし ";  // + count
inline constexpr std::string_view kTownsMissingSuffix = ")";
inline constexpr std::string_view kInputChanged =
    "変換中に入力ファイルが変更されました\n変換を中止しました";
inline constexpr std::string_view kInputMixedEditions =
    "Shift-JIS版とUTF-8版が混ざっています\n"
    "KEN_ALL.CSVかutf_ken_all.csvのどちらかを指定してください";
// Every record line was written; what followed failed.
inline constexpr std::string_view kEndMarkWriteError =
    "終了マークの書き込みエラ－\n変換を中止しました";
inline constexpr std::string_view kCloseError =
    "出力ファイルを閉じる時のエラ－(ディスクの空きを確かめてください)\n変換を中止しました";
// The same for every other cause (a folder made read-only, a failing disk):
// the reason follows the first line.
inline constexpr std::string_view kCloseFailed =
    "出力ファイルを閉じる時のエラ－\n変換を中止しました";
// Why the record file cannot be written, after kOutputOpenError.
inline constexpr std::string_view kOutputNotRegularFile =
    "出力先が通常のファイルではありません(名前付きパイプやデバイスなど)";

// What Enter says about the file named in the edit box, beyond "not found":
// a refusal names what the file is and what is expected instead; nothing is
// opened and Execute stays disabled.
inline constexpr std::string_view kInputIsFolder =
    "指定された名前はフォルダです\nKEN_ALL.CSVのファイル名を指定してください";
inline constexpr std::string_view kInputNotRegularFile =
    "指定ファイルは通常のファイルではありません(名前付きパイプやデバイスなど)\n"
    "KEN_ALL.CSVを指定してください";
inline constexpr std::string_view kInputIsOutput =
    "指定ファイルは出力ファイルと同じファイルです\nKEN_ALL.CSVを指定してください";
inline constexpr std::string_view kInputNoPermission = "指定ファイルを読む権限がありません";
inline constexpr std::string_view kInputUnreadable = "指定ファイルを読み込めません";
inline constexpr std::string_view kInputBusinessOffice =
    "事業所の個別郵便番号データ(JIGYOSYO.CSV)です\n"
    "住所の郵便番号データ(KEN_ALL.CSV)を指定してください";
inline constexpr std::string_view kInputNoListLine =
    "入力ファイルに郵便番号データがありません\nKEN_ALL.CSVを指定してください";
inline constexpr std::string_view kInputBinary =
    "テキストのCSVファイルではありません\nKEN_ALL.CSVを指定してください";
inline constexpr std::string_view kInputOtherUtf8 =
    "UTF-8のテキストですが、郵便番号データの形ではありません\n"
    "KEN_ALL.CSVかutf_ken_all.csvを指定してください";
inline constexpr std::string_view kInputZipWithoutCsv =
    "ZIPファイルの中にCSVファイルがありません\nken_all.zipかKEN_ALL.CSVを指定してください";
inline constexpr std::string_view kInputIsRecordFile =
    "指定ファイルは変換済みのレコードファイルです\nKEN_ALL.CSVを指定してください";
inline constexpr std::string_view kInputZipUnreadable =
    "ZIPファイルが壊れているか、対応していない形式です\n"
    "展開したKEN_ALL.CSVを指定してください";

// novarkgen --user-folder: the user's data folder could not be used.
// kUserFolderPrefix + folder + kUserFolderUnusable (the reason after its
// first line), or + kUserFolderOwner + user + kUserFolderOwnerEnd.
inline constexpr std::string_view kUserFolderPrefix = "ユーザーのデータフォルダ(";
inline constexpr std::string_view kUserFolderUnusable =
    ")を使えません\nXDG_DATA_HOMEを確かめてください";
inline constexpr std::string_view kUserFolderOwner = ")は他のユーザー(";
inline constexpr std::string_view kUserFolderOwnerEnd =
    ")のフォルダです\nXDG_DATA_HOMEを確かめてください";

// Which edition of the list was opened, told once (by novark-cli convert),
// for every edition but the plain Shift-JIS KEN_ALL.CSV, which is opened
// without a word.
inline constexpr std::string_view kEditionShiftJisZip =
    "ZIPファイル(ken_all.zip)の中のKEN_ALL.CSVを読み込みます";
inline constexpr std::string_view kEditionUtf8 = "UTF-8版(utf_ken_all.csv)を読み込みます";
inline constexpr std::string_view kEditionUtf8Zip =
    "ZIPファイル(utf_ken_all.zip)の中のUTF-8版(utf_ken_all.csv)を読み込みます";
inline constexpr std::string_view kEditionOffices =
    "事業所の個別郵便番号データ(JIGYOSYO.CSV)を事業所ファイルNOVARKJ.CSVに変換します";
inline constexpr std::string_view kEditionOfficesZip =
    "ZIPファイル(jigyosyo.zip)の中の事業所の個別郵便番号データ(JIGYOSYO.CSV)を"
    "事業所ファイルNOVARKJ.CSVに変換します";
// The same on novarkgen's status line, short enough for it.
inline constexpr std::string_view kStatusShiftJisZip = "ZIP内のKEN_ALL.CSVを読みます";
inline constexpr std::string_view kStatusUtf8 = "UTF-8版を読みます";
inline constexpr std::string_view kStatusUtf8Zip = "ZIP内のUTF-8版を読みます";
inline constexpr std::string_view kStatusOffices = "事業所データをNOVARKJ.CSVに変換します";
inline constexpr std::string_view kStatusOfficesZip =
    "ZIP内の事業所データをNOVARKJ.CSVに変換します";

}  // namespace novark::converter::texts
