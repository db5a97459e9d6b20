// The input of a search split into its terms, and the fields the selection
// table gives each search item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/buffer_sizes.h"

namespace novark::viewer {

// The terms of an input, as views into it.
struct SplitTerms {
  std::string_view first;
  std::string_view second;  // empty in one-term mode
  bool two_terms = false;   // a separator was found
};

// A search text as it was pasted (into Edit1, or given to novark-cli), read
// as the user means it: line ends and tabs, which copied lines and
// spreadsheet cells bring along, are blanks. Each run of CR, LF and tab
// between other bytes becomes one half-width blank; those at either end go.
// Everything else stays. (None of the three is ever a byte of a Shift-JIS
// double-byte character.)
std::string PastedAsTyped(std::string_view text);

// Splits at the first half-width blank, or, when the text holds none, at the
// first full-width space. The first term is what stands before it; the
// second what follows it, without the blanks and control bytes at the end of
// the text. Without a separator the text is the one term, as it stands.
SplitTerms SplitInput(std::string_view text);

// Copies a term into its buffer, cut to the capacity at a character boundary,
// and ends it with a NUL. Returns its length.
std::int32_t StoreTerm(char (&to)[kTermSize], std::string_view term);

// One row of the field-selection table: the fields a reading search compares.
struct FieldSelection {
  int search_field;
  int second_field;  // 0: the item has no second field
};
// The row for a ComboBox1 item (0 to 3) in the romaji or the kana mode;
// {0, 0} for any other index. Items 2 and 3 have no second field: the caller
// leaves SecondField as it was, and the search then compares the first term
// alone (MakeReadingQuery).
FieldSelection SelectFields(int item_index, bool romaji);

}  // namespace novark::viewer
