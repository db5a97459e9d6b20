// SplitSearchTerms on any text Edit1 can hand over (any bytes). Properties:
//   - two terms exactly when the text holds a blank, or else a full-width
//     space, and then the first term is the text before that separator;
//   - the second term begins right after the separator and stops before the
//     blanks and control bytes that end the text;
//   - one term is the text itself;
//   - each term is cut from the text, fits its buffer with its NUL, and its
//     length is the bytes it holds; a term is shortened only to fit, and
//     then only by a character.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/viewer_fuzz_support.h"
#include "viewer/core/viewer.h"

namespace {

using novark::fuzzing::Check;
using novark::viewer::kTermSize;

// `term` (its buffer and length) is `wanted` cut to the buffer.
void CheckTerm(const char (&term)[kTermSize], std::int32_t length, std::string_view wanted) {
  Check(length >= 0 && static_cast<std::size_t>(length) < kTermSize, "a term fits its buffer");
  Check(term[length] == '\0', "a term ends with a NUL");
  const std::string_view held(term, static_cast<std::size_t>(length));
  Check(wanted.substr(0, held.size()) == held, "a term is cut from the text");
  const std::size_t fits = std::min(wanted.size(), kTermSize - 1);
  Check(held.size() == fits || held.size() + 1 == fits, "a term loses at most one byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // One viewer for all inputs: each split starts from what the last one
  // left, as in use.
  static novark::fuzzing::FuzzWindow window;
  static novark::viewer::Viewer viewer(window);
  viewer.SplitSearchTerms(text);

  std::size_t separator = text.find(' ');
  std::size_t width = 1;
  if (separator == std::string_view::npos) {
    separator = text.find("\x81\x40");
    width = 2;
  }
  if (separator == std::string_view::npos) {
    Check(viewer.TwoTerms == 0, "no separator: one term");
    CheckTerm(viewer.FirstTerm, viewer.FirstTermLength, text);
    Check(viewer.SecondTermLength == 0 && viewer.SecondTerm[0] == '\0', "no second term");
    return 0;
  }
  Check(viewer.TwoTerms == 1, "a separator: two terms");
  CheckTerm(viewer.FirstTerm, viewer.FirstTermLength, text.substr(0, separator));
  std::string_view second = text.substr(separator + width);
  while (!second.empty() && static_cast<unsigned char>(second.back()) <= 0x20) {
    second.remove_suffix(1);
  }
  CheckTerm(viewer.SecondTerm, viewer.SecondTermLength, second);
  return 0;
}
