#include "viewer/core/search_terms.h"

#include <algorithm>
#include <cstring>

#include "common/sjis_bytes.h"
#include "format/record_format.h"

namespace novark::viewer {
namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";

}  // namespace

std::string PastedAsTyped(std::string_view text) {
  auto is_break = [](char c) { return c == '\r' || c == '\n' || c == '\t'; };
  while (!text.empty() && is_break(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_break(text.back())) text.remove_suffix(1);
  std::string typed;
  typed.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_break(text[i])) {
      typed += text[i];
    } else if (!is_break(text[i - 1])) {
      typed += ' ';
    }
  }
  return typed;
}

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
