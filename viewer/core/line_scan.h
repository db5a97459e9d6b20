// The byte scans the searches run over nearly every byte of the file: line
// feeds counted, stray CR bytes, and a term found anywhere in a run of lines,
// ASCII letter case ignored. (The fields of a line are read by
// format/record_line.h.)
//
// Where the processor offers SSE2 they look at sixteen bytes at a time; the
// result is exactly that of looking at each byte in turn, which is what they
// do elsewhere.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace novark::viewer {

// The number of LF bytes among the n bytes at p.
std::size_t CountLineFeeds(const char* p, std::size_t n);

// True when [p, end) holds a CR byte that is not followed by an LF within
// it. The text-mode read drops such a byte from the middle of a line, so a
// byte search over the raw bytes could miss a term it splits.
bool HasStrayCarriageReturn(const char* p, const char* end);

// What a scan asks of a block before it looks for a term: whether [p, end)
// holds a stray CR (as HasStrayCarriageReturn) and the number of LF bytes
// in [p, lf_end), lf_end <= end; found in one pass over the bytes.
struct BlockFacts {
  bool stray_carriage_return = false;
  std::size_t line_feeds = 0;
};
BlockFacts LookOverBlock(const char* p, const char* lf_end, const char* end);

// Finds a term among raw bytes, ASCII letter case ignored: where a value
// that begins with the term can stand, so a search need look closely only
// at the lines it finds it in. It looks first for the byte of the term that
// is rarest in a record file and the byte beside it, sixteen places at a
// time.
class TermFinder {
 public:
  // An empty term is found nowhere: there is nothing to look for.
  explicit TermFinder(std::string_view term);
  bool empty() const { return term_.empty(); }
  // The first byte of the first occurrence in [p, end), or nullptr.
  const char* Find(const char* p, const char* end) const;

 private:
  std::string_view term_;
  std::size_t anchor_ = 0;  // index of the byte looked for first
  std::size_t pair_ = 0;    // index of the byte beside it, looked for with it
};

}  // namespace novark::viewer
