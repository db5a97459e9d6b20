// A prefecture found by its reading, as people type it into the kanji mode's
// prefecture box: hiragana or katakana from an input method (とうきょう,
// トウキョウ), half-width katakana (ﾄｳｷｮｳ), or romaji in Hepburn or in the
// record file's own scheme (tokyo, toukyou, TOUKIYOUTO; hepburn_reading.h).
//
// The readings are those the postal-code list gives each prefecture, with
// 都, 道, 府 or 県 (ﾄｳｷｮｳﾄ TOUKIYOUTO, ｷｮｳﾄﾌ KIYOUTOFU, ｱｵﾓﾘｹﾝ AOMORIKEN); the
// typed text must be a beginning of one, so the unit may be typed or left
// out and the last syllable may be cut short (tok, とうき). The first
// prefecture of PrefectureTable's order whose reading begins with the text is
// the answer: と is 栃木県, the first of the ト prefectures.
#pragma once

#include <string_view>

namespace novark::viewer {

// `typed`: Shift-JIS. The index of the prefecture in PrefectureTable, or -1
// when the text reads as no prefecture (kanji, an empty text, noise).
int PrefectureOfReading(std::string_view typed);

}  // namespace novark::viewer
