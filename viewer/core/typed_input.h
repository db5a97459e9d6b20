// Input as people type it today: the second reading of a reading search that
// found nothing as typed.
//
// FindByReading compares the terms with the file byte for byte. Only when no
// line matches does it read the input once more, as people type it today,
// and scan the file once more with that reading; only when that finds
// nothing either does it report the miss. So an input that finds a record
// as typed finds the same record whether or not it has a second reading,
// and the second reading can only turn a miss into a hit. The field the
// terms are compared with decides the reading:
//   - romaji fields (16 to 18): each term read as Hepburn (hepburn_reading.h):
//     shinjuku finds SINZIYUKU, tokyo TOUKIYOUTO; only a term that reads as
//     romaji syllables has this reading (zzz, kka, shh have none);
//   - kana fields (4 to 6): each term in half-width katakana (common/full_width.h):
//     しぶや and シブヤ search ｼﾌﾞﾔ; only a term of kana alone has it;
//   - the postal code (3): the digits of the input, full-width ones too,
//     with 〒, hyphens and blanks before, between and after them left out:
//     "〒100-0001", "１００－０００１" and "100-0001 " search 1000001, "100-"
//     searches 100. The input is read whole, across the blank that split it
//     into terms ("１００　０００１"), since the postal code has no second
//     field. No digits, more than seven, or anything else in the input
//     ("100abc") give no reading.
// Every other field has none. A TypedReading is made once per search, keeps
// its readings in fixed buffers and allocates nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "viewer/core/buffer_sizes.h"
#include "viewer/core/hepburn_reading.h"

namespace novark::viewer {

class TypedReading {
 public:
  // The terms as SplitSearchTerms left them (the second empty without a
  // separator); `compares_second` when the search compares the second term
  // with a field of its own (the one after `search_field`).
  TypedReading(int search_field, std::string_view first_term, std::string_view second_term,
               bool compares_second);

  // False when there is no second reading, or when it is the input as typed
  // and so can find nothing the search as typed did not.
  bool Worthwhile() const { return worthwhile_; }

  // True when the NUL-terminated values of a line begin with the reading:
  // the searched field's, and the second field's when it is compared.
  bool Matches(const char* first_value, const char* second_value) const;

  // Bytes that every value it matches begins with, when the reading has
  // such bytes (the kana and the postal code: the half-width term; romaji
  // has several spellings): a line that lacks them cannot match. Empty
  // otherwise.
  std::string_view Literal() const;

 private:
  enum class Kind { kNone, kRomaji, kKana, kPostalCode };
  // A term in half-width form, for the kana fields and the postal code.
  struct Text {
    char bytes[kTermSize] = {};
    std::size_t length = 0;
    std::string_view view() const { return {bytes, length}; }
  };

  Kind kind_ = Kind::kNone;
  bool compares_second_ = false;
  bool worthwhile_ = false;
  std::optional<HepburnReading> first_romaji_;
  std::optional<HepburnReading> second_romaji_;
  Text first_;
  Text second_;
};

// The postal code at the start of the two terms read as one text (see
// above): writes its digits and a NUL, and returns their count, 0 for none.
std::size_t PostalCodeDigits(std::string_view first_term, std::string_view second_term,
                             char (&digits)[8]);

}  // namespace novark::viewer
