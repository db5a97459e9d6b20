// RomanizeKana and TrimLeadingBlanks on any line the reader can deliver.
// Property: the raw tail holds only romaji bytes and "," separators, and the
// finished tail never outgrows its buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "converter/core/romanize.h"
#include "format/record_format.h"

using novark::converter::RomajiTail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  char line[novark::format::kInputReadLimit + 1];
  std::size_t n = size < novark::format::kInputReadLimit ? size : novark::format::kInputReadLimit;
  std::memcpy(line, data, n);
  line[n] = '\0';

  RomajiTail tail;
  tail.Clear();
  novark::converter::RomanizeKana(line, tail);
  for (std::size_t i = 0; i < tail.length; ++i) {
    auto c = static_cast<unsigned char>(tail.bytes[i]);
    bool romaji = c >= 0x21 && c <= 0x7E && c != '"' && c != ',';
    std::string_view rest(tail.bytes + i, tail.length - i);
    if (rest.starts_with("\",\"")) {
      i += 2;
    } else if (tail.overflowed && std::string_view("\",\"").starts_with(rest)) {
      break;  // a separator cut at the end of a full buffer
    } else if (!romaji) {
      std::abort();
    }
  }
  if (tail.bytes[tail.length] != '\0') std::abort();

  if (tail.length > 0) tail.bytes[0] = ' ';
  std::size_t trimmed = novark::converter::TrimLeadingBlanks(tail);
  if (trimmed != tail.length || trimmed >= novark::format::kTrimBufferCapacity) std::abort();
  if (trimmed > 0 && (tail.bytes[0] == ' ')) std::abort();
  return 0;
}
