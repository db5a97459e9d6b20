#include "viewer/core/line_scan.h"

#include "common/sjis_bytes.h"

namespace novark::viewer {
namespace {

bool IsAsciiLetter(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// How common a byte is in a record file, lower for rarer: the letters by
// their share of the romaji (Q, X, V, L never stand there), then the bytes
// of Shift-JIS text (half-width kana in every reading, the lead bytes of
// the common kanji), digits and the bytes of every line's structure last.
int Commonness(unsigned char b) {
  static constexpr std::string_view kLettersRareFirst = "QXVLCJFWPBDZGMYHRTSKENOUIA";
  b = FoldAsciiCase(b);
  if (const std::size_t i = kLettersRareFirst.find(static_cast<char>(b));
      i != std::string_view::npos) {
    return static_cast<int>(i);
  }
  if (b >= 0xE0 && b <= 0xFC) return 30;  // the rarer kanji's lead bytes, trail bytes
  if (b >= 0x81 && b <= 0x9F) return 50;  // the common kanji's lead bytes
  if (b >= 0xA1 && b <= 0xDF) return 60;  // half-width kana
  if (b >= '0' && b <= '9') return 100;
  if (b == ',' || b == '"' || b == ' ') return 101;
  return 40;
}

}  // namespace

std::size_t CountLineFeeds(const char* p, std::size_t n) {
  // Sixteen byte counters at a time, each taking at most 255 steps.
  using Bytes = unsigned char __attribute__((vector_size(16)));
  constexpr std::size_t kWidth = sizeof(Bytes);
  std::size_t total = 0;
  while (n >= kWidth) {
    Bytes counters = {};
    std::size_t steps = std::min<std::size_t>(n / kWidth, 255);
    for (std::size_t i = 0; i < steps; ++i, p += kWidth) {
      Bytes bytes;
      std::memcpy(&bytes, p, kWidth);
      counters -= reinterpret_cast<Bytes>(bytes == '\n');  // a match is -1
    }
    n -= steps * kWidth;
    for (std::size_t i = 0; i < kWidth; ++i) total += counters[i];
  }
  return total + static_cast<std::size_t>(std::count(p, p + n, '\n'));
}

bool HasStrayCarriageReturn(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - p > 16; p += 16) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i stray = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr));
    if (_mm_movemask_epi8(stray) != 0) return true;
  }
#endif
  for (; p < end; ++p) {
    if (*p == '\r' && (p + 1 == end || p[1] != '\n')) return true;
  }
  return false;
}

TermFinder::TermFinder(std::string_view term) : term_(term) {
  for (std::size_t i = 0; i < term.size(); ++i) {
    if (Commonness(static_cast<unsigned char>(term[i])) <
        Commonness(static_cast<unsigned char>(term[anchor_]))) {
      anchor_ = i;
    }
  }
  // The byte beside the anchor is compared at the same time.
  if (anchor_ + 1 < term.size()) {
    pair_ = anchor_ + 1;
  } else if (anchor_ > 0) {
    pair_ = anchor_ - 1;
  } else {
    pair_ = anchor_;
  }
}

const char* TermFinder::Find(const char* p, const char* end) const {
  const std::size_t n = term_.size();
  if (n == 0 || end - p < static_cast<std::ptrdiff_t>(n)) return nullptr;
  // The anchor byte can stand from p + anchor_ up to the last place that
  // leaves room for the rest of the term; its pair stands `beside` from it.
  auto cases = [](char byte, char& upper, char& lower) {
    const auto b = static_cast<unsigned char>(byte);
    upper = static_cast<char>(FoldAsciiCase(b));
    lower = IsAsciiLetter(b) ? static_cast<char>(upper - 'A' + 'a') : upper;
  };
  char upper, lower, pair_upper, pair_lower;
  cases(term_[anchor_], upper, lower);
  cases(term_[pair_], pair_upper, pair_lower);
  const std::ptrdiff_t beside =
      static_cast<std::ptrdiff_t>(pair_) - static_cast<std::ptrdiff_t>(anchor_);
  const char* q = p + anchor_;
  const char* last = end - (n - anchor_);  // the last place, inclusive
  auto check = [&](const char* at) {
    return EqualIgnoringCase(std::string_view(at - anchor_, term_.size()), term_);
  };
#if defined(__SSE2__)
  const __m128i up = _mm_set1_epi8(upper);
  const __m128i low = _mm_set1_epi8(lower);
  const __m128i pair_up = _mm_set1_epi8(pair_upper);
  const __m128i pair_low = _mm_set1_epi8(pair_lower);
  for (; last - q >= 15; q += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i beside_bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + beside));
    const __m128i both =
        _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, up), _mm_cmpeq_epi8(bytes, low)),
                      _mm_or_si128(_mm_cmpeq_epi8(beside_bytes, pair_up),
                                   _mm_cmpeq_epi8(beside_bytes, pair_low)));
    for (unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(both)); hits != 0;
         hits &= hits - 1) {
      const char* at = q + std::countr_zero(hits);
      if (check(at)) return at - anchor_;
    }
  }
#endif
  for (; q <= last; ++q) {
    if ((*q == upper || *q == lower) && check(q)) return q - anchor_;
  }
  return nullptr;
}

}  // namespace novark::viewer
