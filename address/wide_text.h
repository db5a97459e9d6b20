// Shift-JIS text as a string of characters (UTF-32) and back, for the parts
// of the address reader that go character by character: the rest of an
// address after its town, and the notes of the list.
//
// Both directions go through UTF-8 (common/sjis.h): a byte that is no
// Shift-JIS becomes U+FFFD, a character that code page 932 lacks 0xFF, as
// sjis::ToUtf8 and sjis::FromUtf8 write them.
#pragma once

#include <string>
#include <string_view>

namespace novark::address {

std::u32string Wide(std::string_view sjis);
std::string Narrow(std::u32string_view text);

// The UTF-8 form of a string of characters.
std::string Utf8Of(std::u32string_view text);

// Full-width digits, letters and the hyphen as ASCII, and the wave dash
// (〜 ～) as '~'; every other character as it is.
char32_t HalfWidthOf(char32_t c);

}  // namespace novark::address
