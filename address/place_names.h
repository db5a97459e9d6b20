// The place names whose English spelling the romanization rules do not give,
// and the English names of the 47 prefectures.
//
// The romanized address spells every name from its reading (romanized_address.h,
// word_joins.h). A few names have an English spelling of their own that no
// rule gives: the municipality itself writes it so, on its signs and in its
// own English. Each is kept here with its kanji and its reading, and is used
// for the name of a municipality or 郡 only, and only where both stand in the
// list as written here (a town named 南部 is spelled by the rules):
//
//   北群馬 ｷﾀｸﾞﾝﾏ   Kitagunma   (not Kitagumma: 群馬 writes n, as 群馬県 does)
//   真岡 ﾓｵｶ        Moka        (not Mooka)
//   箕面 ﾐﾉｵ        Minoh
//   雄武 ｵｳﾑ        Oumu        (not Omu)
//   紋別, 二本松, 本別, 南部, 安八, 上牧, 南幌, 浜頓別, 南牧 (ﾅﾝﾓｸ): n before
//   b, m and p, as these towns and cities write their names.
//
// Prefectures are named by their kanji, as each prefecture writes itself in
// English (東京都 Tokyo, 北海道 Hokkaido, 群馬県 Gunma, not Gumma); there are 47.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace novark::address {

// The English spelling of the municipality or 郡 name (without its unit)
// written `kanji` and read `kana` (both Shift-JIS, the kana half-width), when
// it is one of the names above; nullopt otherwise. Capitalized: "Moka".
std::optional<std::string> OwnSpelling(std::string_view kanji, std::string_view kana);

// The English name of the prefecture written `kanji` (Shift-JIS, with its
// 都, 道, 府 or 県: 群馬県); nullopt for any other text.
std::optional<std::string> PrefectureName(std::string_view kanji);

// The 47 English prefecture names, from Hokkaido to Okinawa.
const std::vector<std::string>& PrefectureNames();

}  // namespace novark::address
