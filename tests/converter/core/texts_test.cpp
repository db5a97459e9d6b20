// Every text of the converter, pinned by its spelling: a constant changed by
// accident (a half-width minus for the full-width one, a lost line feed) shows
// here, whatever test happens to use it.
#include "converter/core/texts.h"

#include <gtest/gtest.h>

#include <string_view>

namespace novark::converter {
namespace {

// The comparison is byte for byte, so trailing blanks and line feeds count. The blank at the end
// of kRecordCountPrefix is one of them: the number follows it directly, as in the status "総レコード数=
// 124825" that the real-list test expects.
TEST(ConverterTexts, EachIsSpelledAsTheProgramShowsIt) {
  struct Row {
    std::string_view constant;
    std::string_view literal;
  };
  // Only constants listed here are checked, so a new text needs its own row. Prefix and suffix
  // pairs are the two halves of a message around a number. Three prefixes share the spelling "入力の"
  // but are separate constants, each with its own row. The long mark differs between texts and
  // must not be evened out: kWriteErrorPrefix has the full-width minus in "エラ－", kReadErrorPrefix
  // the usual "エラー". Where a literal is continued on the next source line the pieces join without
  // a break; only a written \n is a line feed in the text.
  const Row rows[] = {
      {texts::kFormCaption, "RIMESTA"},
      {texts::kLabel2Caption, "KEN_ALL.CSV専用"},
      {texts::kLabel3Caption, "出力File名=NOVARK2.CSV"},
      {texts::kEdit1Text, "KEN_ALL.CSV"},
      {texts::kEdit1Hint, "Enterキーを押して実行ボタンをクリックする"},
      {texts::kButton1Caption, "実行"},
      {texts::kFontName, "ＭＳ Ｐゴシック"},
      {texts::kOutputOpenError, "指定フアイルがオ－プンできません\n"},
      {texts::kInputNotFound, "指定ファイルが見つかりません"},
      {texts::kConversionDone, "変換修正完了"},
      {texts::kRecordCountPrefix, "総レコード数= "},
      {texts::kWriteErrorPrefix, "書き込みエラ－="},
      {texts::kWriteErrorSuffix, "番目"},
      {texts::kLineTooLongPrefix, "入力の"},
      {texts::kLineTooLongSuffix, "行目が長すぎます(1022バイトまで)\n変換を中止しました"},
      {texts::kNulBytePrefix, "入力の"},
      {texts::kNulByteSuffix, "行目にNULバイトがあります\n変換を中止しました"},
      {texts::kReadErrorPrefix, "入力の読み込みエラー="},
      {texts::kReadErrorSuffix, "行目\n変換を中止しました"},
      {texts::kReadingTooLongPrefix, "入力の"},
      {texts::kReadingTooLongSuffix, "行目の読みはローマ字にすると長すぎます\n変換を中止しました"},
      {texts::kZipDamagedPrefix, "ZIPファイルの中身が壊れています(入力の"},
      {texts::kZipDamagedSuffix, "行目)\n変換を中止しました"},
      {texts::kInputChanged, "変換中に入力ファイルが変更されました\n変換を中止しました"},
      {texts::kInputMixedEditions,
       "Shift-JIS版とUTF-8版が混ざっています\nKEN_ALL.CSVかutf_ken_all."
       "csvのどちらかを指定してください"},
      {texts::kEndMarkWriteError, "終了マークの書き込みエラ－\n変換を中止しました"},
      {texts::kCloseError,
       "出力ファイルを閉じる時のエラ－(ディスクの空きを確かめてください)\n変換を中止しました"},
      {texts::kOutputNotRegularFile,
       "出力先が通常のファイルではありません(名前付きパイプやデバイスなど)"},
      {texts::kInputIsFolder,
       "指定された名前はフォルダです\nKEN_ALL.CSVのファイル名を指定してください"},
      {texts::kInputNotRegularFile,
       "指定ファイルは通常のファイルではありません(名前付きパイプやデバイスなど)\nKEN_ALL."
       "CSVを指定してください"},
      {texts::kInputIsOutput,
       "指定ファイルは出力ファイルと同じファイルです\nKEN_ALL.CSVを指定してください"},
      {texts::kInputNoPermission, "指定ファイルを読む権限がありません"},
      {texts::kInputUnreadable, "指定ファイルを読み込めません"},
      {texts::kInputBusinessOffice,
       "事業所の個別郵便番号データ(JIGYOSYO.CSV)です\n住所の郵便番号データ(KEN_ALL.CSV)"
       "を指定してください"},
      {texts::kInputBinary, "テキストのCSVファイルではありません\nKEN_ALL.CSVを指定してください"},
      {texts::kInputOtherUtf8,
       "UTF-8のテキストですが、郵便番号データの形ではありません\nKEN_ALL.CSVかutf_ken_all."
       "csvを指定してください"},
      {texts::kInputZipWithoutCsv,
       "ZIPファイルの中にCSVファイルがありません\nken_all.zipかKEN_ALL.CSVを指定してください"},
      {texts::kInputZipUnreadable,
       "ZIPファイルが壊れているか、対応していない形式です\n展開したKEN_ALL.CSVを指定してください"},
      {texts::kEditionShiftJisZip, "ZIPファイル(ken_all.zip)の中のKEN_ALL.CSVを読み込みます"},
      {texts::kEditionUtf8, "UTF-8版(utf_ken_all.csv)を読み込みます"},
      {texts::kEditionUtf8Zip,
       "ZIPファイル(utf_ken_all.zip)の中のUTF-8版(utf_ken_all.csv)を読み込みます"},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run shows all the texts
  // that differ.
  for (const Row& row : rows) EXPECT_EQ(row.constant, row.literal);
}

}  // namespace
}  // namespace novark::converter
