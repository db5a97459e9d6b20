#include "viewer/core/search_terms.h"

#include <algorithm>
#include <cstring>

#include "common/sjis_bytes.h"
#include "format/record_format.h"

namespace novark::viewer {
namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";

}  // namespace

SplitTerms SplitInput(std::string_view text) {
  std::size_t separator = text.find(' ');
  std::size_t width = 1;
  if (separator == std::string_view::npos) {
    separator = text.find(kFullWidthSpace);
    width = kFullWidthSpace.size();
  }
  if (separator == std::string_view::npos) return {text, {}, false};
  std::string_view second = text.substr(separator + width);
  while (!second.empty() && IsBlankOrControl(static_cast<unsigned char>(second.back()))) {
    second.remove_suffix(1);
  }
  return {text.substr(0, separator), second, true};
}

std::int32_t StoreTerm(char (&to)[kTermSize], std::string_view term) {
  std::size_t n = CharBoundary(term.data(), std::min(term.size(), kTermSize - 1));
  if (n > 0) std::memcpy(to, term.data(), n);
  to[n] = '\0';
  return static_cast<std::int32_t>(n);
}

FieldSelection SelectFields(int item_index, bool romaji) {
  // Rows: prefecture, city, town, postal code.
  static constexpr FieldSelection kRomaji[] = {
      {format::kPrefectureRomaji, format::kCityRomaji},
      {format::kCityRomaji, format::kTownRomaji},
      {format::kTownRomaji, 0},
      {format::kPostalCode, 0},
  };
  static constexpr FieldSelection kKana[] = {
      {format::kPrefectureKana, format::kCityKana},
      {format::kCityKana, format::kTownKana},
      {format::kTownKana, 0},
      {format::kPostalCode, 0},
  };
  if (item_index < 0 || item_index > 3) return {0, 0};
  return romaji ? kRomaji[item_index] : kKana[item_index];
}

}  // namespace novark::viewer
