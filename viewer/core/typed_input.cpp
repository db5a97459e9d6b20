// The second reading of a reading search: which one a field takes, and the
// postal code in what was typed.
#include "viewer/core/typed_input.h"

#include <algorithm>

#include "common/full_width.h"
#include "common/sjis_bytes.h"
#include "format/record_format.h"

namespace novark::viewer {
namespace {

constexpr std::size_t kPostalCodeDigits = 7;

// What may stand before and between the digits of a postal code, in
// half-width form: blanks, the full-width space, 〒, and the hyphens people
// type (-, ｰ from ー, ‐ and ―).
std::size_t SeparatorWidth(std::string_view text, std::size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (b == ' ' || b == '\t' || b == '-' || b == 0xB0) return 1;
  if (b == 0x81 && i + 1 < text.size()) {
    const auto t = static_cast<unsigned char>(text[i + 1]);
    if (t == 0x40 || t == 0xA7 || t == 0x5D || t == 0x5C) return 2;
  }
  return 0;
}

// Half-width form of a term, cut at kTermSize - 1 bytes like the term itself.
std::size_t HalfWidthTerm(std::string_view term, char (&out)[kTermSize]) {
  term = term.substr(0, kTermSize - 1);
  return ToHalfWidth(term, out);
}

// A term that reads as kana: half-width katakana alone, as the kana fields
// hold them (small kana, the marks ﾞ ﾟ and the long mark ｰ among them).
bool IsHalfWidthKana(std::string_view term) {
  return std::all_of(term.begin(), term.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xA6 && b <= 0xDF;
  });
}

}  // namespace

std::size_t PostalCodeDigits(std::string_view first_term, std::string_view second_term,
                             char (&digits)[8]) {
  enum class Term { kDigits, kOther, kTooMany };
  // Appends the digits of a term that holds nothing but digits and
  // separators.
  std::size_t count = 0;
  auto take = [&](std::string_view term) {
    char text[kTermSize];
    const std::string_view half(text, HalfWidthTerm(term, text));
    std::size_t added = count;
    for (std::size_t i = 0; i < half.size();) {
      if (half[i] >= '0' && half[i] <= '9') {
        if (added == kPostalCodeDigits) return Term::kTooMany;
        digits[added++] = half[i++];
      } else if (const std::size_t width = SeparatorWidth(half, i); width > 0) {
        i += width;
      } else {
        return Term::kOther;
      }
    }
    count = added;
    return Term::kDigits;
  };
  // The second term is part of the code when it is digits too ("〒 100-0001",
  // "１００　０００１"); any other second term is left out, as a postal-code
  // search takes its first term alone.
  Term first = take(first_term);
  if (first == Term::kDigits && take(second_term) == Term::kTooMany) first = Term::kTooMany;
  if (first != Term::kDigits) count = 0;
  digits[count] = '\0';
  return count;
}

TypedReading::TypedReading(int search_field, std::string_view first_term,
                           std::string_view second_term, bool compares_second)
    : compares_second_(compares_second) {
  const std::string_view compared_second = compares_second ? second_term : std::string_view();
  switch (search_field) {
    case format::kPrefectureRomaji:
    case format::kCityRomaji:
    case format::kTownRomaji:
      kind_ = Kind::kRomaji;
      first_romaji_.emplace(first_term);
      second_romaji_.emplace(compared_second);
      worthwhile_ = (first_romaji_->DiffersFromTyped() || second_romaji_->DiffersFromTyped()) &&
                    first_romaji_->ReadsAsRomaji() &&
                    (compared_second.empty() || second_romaji_->ReadsAsRomaji());
      break;
    case format::kPrefectureKana:
    case format::kCityKana:
    case format::kTownKana:
      kind_ = Kind::kKana;
      first_.length = HalfWidthTerm(first_term, first_.bytes);
      second_.length = HalfWidthTerm(compared_second, second_.bytes);
      worthwhile_ = (first_.view() != first_term || second_.view() != compared_second) &&
                    first_.length > 0 && IsHalfWidthKana(first_.view()) &&
                    IsHalfWidthKana(second_.view());
      break;
    case format::kPostalCode:
      // The postal code has no second field, so a second term is the rest
      // of the code: "１００　０００１" is one code.
      if (compares_second) break;
      kind_ = Kind::kPostalCode;
      char digits[8];
      first_.length = PostalCodeDigits(first_term, second_term, digits);
      std::copy(digits, digits + first_.length, first_.bytes);
      worthwhile_ = first_.length > 0 && first_.view() != first_term;
      break;
    default:
      break;
  }
}

std::string_view TypedReading::Literal() const {
  switch (kind_) {
    case Kind::kKana:
      if (first_.length > 0) return first_.view();
      return compares_second_ ? second_.view() : std::string_view();
    case Kind::kPostalCode:
      return first_.view();
    default:
      return {};
  }
}

bool TypedReading::Matches(const char* first_value, const char* second_value) const {
  switch (kind_) {
    case Kind::kRomaji:
      return first_romaji_->IsPrefixOf(first_value) &&
             (!compares_second_ || second_romaji_->IsPrefixOf(second_value));
    case Kind::kKana:
      return StartsWithIgnoringCase(first_value, first_.view()) &&
             (!compares_second_ || StartsWithIgnoringCase(second_value, second_.view()));
    case Kind::kPostalCode:
      return StartsWithIgnoringCase(first_value, first_.view());
    case Kind::kNone:
      break;
  }
  return false;
}

}  // namespace novark::viewer
