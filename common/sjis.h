// Shift-JIS (code page 932) <-> UTF-8, done once at the edges of the programs.
//
// The cores work on Shift-JIS bytes only. Text enters them from UTF-8 source
// literals, from Qt's strings and from the terminal, and leaves them for the
// same places; these functions are the only conversions.
//
// Neither function fails. A character that has no form in the target encoding
// is replaced, and *lossless (when given) is set to false:
//   - FromUtf8 writes the byte 0xFF for it. 0xFF is no Shift-JIS byte and never
//     occurs in a record file, so a search term holding it matches nothing.
//   - ToUtf8 writes U+FFFD for each byte that is not valid Shift-JIS.
#pragma once

#include <string>
#include <string_view>

namespace novark::sjis {

inline constexpr char kUnmappable = '\xFF';

std::string FromUtf8(std::string_view utf8, bool* lossless = nullptr);

// FromUtf8 for what a person typed into a search. Shift-JIS has no Latin
// letters with marks, so a vowel with a macron or circumflex (ō, Ū, â, ê)
// becomes the plain vowel followed by '^', the way a long vowel is typed in
// ASCII, which the viewer's romaji search reads as a long vowel; a
// combining macron or circumflex becomes '^' as well. Everything else is
// converted as FromUtf8 converts it.
std::string FromTypedUtf8(std::string_view utf8, bool* lossless = nullptr);
std::string ToUtf8(std::string_view sjis, bool* lossless = nullptr);
// Appends to `out` what ToUtf8 makes of `sjis` when every byte of it is
// valid Shift-JIS, and returns true; otherwise leaves `out` as it was and
// returns false.
bool AppendUtf8(std::string_view sjis, std::string& out);

}  // namespace novark::sjis
