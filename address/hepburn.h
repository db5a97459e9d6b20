// Passport Hepburn of the list's readings, as the romanized address
// (romanized_address.h) spells every word of it.
#pragma once

#include <string>
#include <string_view>

namespace novark::address {

// Passport Hepburn of half-width katakana (Shift-JIS), in lower case:
// ｼ shi, ﾁ chi, ﾂ tsu, ﾌ fu, ｼﾞ and ﾁﾞ ji, ﾂﾞ zu, ｦ o, small ｬｭｮ after an
// i-syllable (ｷｮ kyo, ｼｬ sha, ｼﾞｭ ju), small ｯ doubling the next consonant
// (ｯﾁ tchi), ﾝ as m before b, m or p and as n elsewhere (no apostrophe);
// long vowels written once: ｵｵ and ｵｳ o, ｳｳ u, the mark ｰ nothing (ｴｲ and
// ｲｲ stay). Printable ASCII stays as it is; ､ becomes a blank and ･ a
// hyphen; any other byte (a kanji in a reading) becomes '?'. The result is
// always printable ASCII.
std::string HepburnKana(std::string_view kana);

}  // namespace novark::address
