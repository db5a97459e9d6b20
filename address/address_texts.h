// The texts the address reader and the English address give the user, in
// one place, as UTF-8; the library hands them on as Shift-JIS
// (sjis::FromUtf8), with what they name put in where the text says.
#pragma once

#include <string_view>

namespace novark::address::texts {

// Parts of an address that were not found.
inline constexpr std::string_view kNoAddress = "住所がありません";
inline constexpr std::string_view kTooLong = "住所として長すぎます (1024バイトまで)";
inline constexpr std::string_view kNoMunicipality = "都道府県か市区町村が見つかりません: ";
inline constexpr std::string_view kNoMunicipalityIn = "の市区町村が見つかりません: ";
inline constexpr std::string_view kNoTownBefore = "町域「";
inline constexpr std::string_view kNoTownAfter = "」が見つかりません: ";
inline constexpr std::string_view kNoCode = "郵便番号が一覧にありません: 〒";

// An address that fits more than one area.
inline constexpr std::string_view kSeveralMunicipalities =
    "市区町村が一つに決まりません。都道府県から書いてください: ";
inline constexpr std::string_view kSeveralCodes =
    "郵便番号が一つに決まりません。丁目・番地や通り名などを書き足してください: ";
inline constexpr std::string_view kNoneFits = "どの町域の注記にも当てはまりません: ";

// Warnings.
inline constexpr std::string_view kCodeMismatchBefore = "郵便番号 〒";
inline constexpr std::string_view kCodeMismatchMiddle = " は住所に合いません。住所の郵便番号 〒";
inline constexpr std::string_view kCodeMismatchAfter = " を使いました";
inline constexpr std::string_view kFoldedBefore = "「";
inline constexpr std::string_view kFoldedMiddle = "」を一覧の表記「";
inline constexpr std::string_view kFoldedAfter = "」として読みました";
inline constexpr std::string_view kWholeMunicipality =
    "町域が書かれていないため、市区町村全体の郵便番号を使いました";
inline constexpr std::string_view kUnlistedBefore = "町域のあとの「";
inline constexpr std::string_view kUnlistedAfter = "」は一覧にないため、建物名として残しました";
inline constexpr std::string_view kUnreadKanji = "建物名の漢字を読めないため、そのまま残しました: ";
inline constexpr std::string_view kDesignationLeftOut =
    "京都の通り名は英語の住所に入れていません: ";

// The separator of a list of candidates.
inline constexpr std::string_view kListSeparator = "、";

}  // namespace novark::address::texts
