#include "viewer/core/line_scan.h"

#include <cstdint>

#include "common/sjis_bytes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define NOVARK_HAS_AVX2_PATH 1
#define NOVARK_AVX2 __attribute__((target("avx2")))
#define NOVARK_AVX512 __attribute__((target("avx2,avx512f,avx512bw,popcnt")))
#endif

namespace novark::viewer {
namespace {

#if defined(NOVARK_HAS_AVX2_PATH)
// Whether the processor running the program has AVX2: the scans then look
// at 32 bytes at a time. Asked once.
bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

// Whether it has AVX-512BW: the block scans then look at 64 bytes at a
// time, their comparisons giving a bit a byte.
bool HaveAvx512() {
  static const bool have = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt");
  return have;
}

// The sum of 32 byte counters.
NOVARK_AVX2 std::size_t CounterTotal(__m256i counters) {
  const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
  return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
         static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
         static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
         static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
}

NOVARK_AVX2 std::size_t CountLineFeedsAvx2(const char*& p, std::size_t& n) {
  const __m256i lf = _mm256_set1_epi8('\n');
  std::size_t total = 0;
  while (n >= 32) {
    __m256i counters = _mm256_setzero_si256();
    const std::size_t steps = std::min<std::size_t>(n / 32, 255);
    for (std::size_t i = 0; i < steps; ++i, p += 32) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      counters = _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(bytes, lf));  // a match is -1
    }
    n -= steps * 32;
    total += CounterTotal(counters);
  }
  return total;
}

// LookOverBlock 32 bytes at a time, while 32 remain before lf_end and a
// byte after them before end; p is left where it stopped.
NOVARK_AVX2 void LookOverBlockAvx2(const char*& p, const char* lf_end, const char* end,
                                   BlockFacts& facts) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  __m256i stray = _mm256_setzero_si256();
  while (lf_end - p >= 32 && end - p > 32) {
    const auto whole = static_cast<std::size_t>(std::min(lf_end - p, end - p - 1)) / 32;
    const std::size_t steps = std::min<std::size_t>(whole, 255);
    __m256i counters = _mm256_setzero_si256();
    for (std::size_t i = 0; i < steps; ++i, p += 32) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
      const __m256i feeds = _mm256_cmpeq_epi8(here, lf);
      counters = _mm256_sub_epi8(counters, feeds);  // a match is -1
      stray = _mm256_or_si256(
          stray, _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(here, cr)));
    }
    facts.line_feeds += CounterTotal(counters);
  }
  if (_mm256_movemask_epi8(stray) != 0) facts.stray_carriage_return = true;
}

// LookOverBlockAvx2 64 bytes at a time.
NOVARK_AVX512 void LookOverBlockAvx512(const char*& p, const char* lf_end, const char* end,
                                       BlockFacts& facts) {
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  std::uint64_t stray = 0;
  std::size_t feeds = 0;
  for (; lf_end - p >= 64 && end - p > 64; p += 64) {
    const __m512i here = _mm512_loadu_si512(p);
    const __m512i next = _mm512_loadu_si512(p + 1);
    feeds += static_cast<std::size_t>(__builtin_popcountll(_mm512_cmpeq_epi8_mask(here, lf)));
    stray |= _mm512_cmpeq_epi8_mask(here, cr) & ~_mm512_cmpeq_epi8_mask(next, lf);
  }
  facts.line_feeds += feeds;
  if (stray != 0) facts.stray_carriage_return = true;
}

// FindAnchorAvx2 64 places at a time.
template <typename Check>
NOVARK_AVX512 const char* FindAnchorAvx512(const char*& q, const char* last, std::ptrdiff_t beside,
                                           const char (&anchor)[2], const char (&pair)[2],
                                           const Check& check) {
  const __m512i up = _mm512_set1_epi8(anchor[0]);
  const __m512i low = _mm512_set1_epi8(anchor[1]);
  const __m512i pair_up = _mm512_set1_epi8(pair[0]);
  const __m512i pair_low = _mm512_set1_epi8(pair[1]);
  for (; last - q >= 63; q += 64) {
    const __m512i bytes = _mm512_loadu_si512(q);
    const __m512i beside_bytes = _mm512_loadu_si512(q + beside);
    for (std::uint64_t hits =
             (_mm512_cmpeq_epi8_mask(bytes, up) | _mm512_cmpeq_epi8_mask(bytes, low)) &
             (_mm512_cmpeq_epi8_mask(beside_bytes, pair_up) |
              _mm512_cmpeq_epi8_mask(beside_bytes, pair_low));
         hits != 0; hits &= hits - 1) {
      const char* at = q + std::countr_zero(hits);
      if (check(at)) return at;
    }
  }
  return nullptr;
}

// TermFinder::Find's look for the anchor and its pair 32 places at a time,
// while 32 remain up to `last`: the hit that `check` confirms, or nullptr
// with q where the look stopped.
template <typename Check>
NOVARK_AVX2 const char* FindAnchorAvx2(const char*& q, const char* last, std::ptrdiff_t beside,
                                       const char (&anchor)[2], const char (&pair)[2],
                                       const Check& check) {
  const __m256i up = _mm256_set1_epi8(anchor[0]);
  const __m256i low = _mm256_set1_epi8(anchor[1]);
  const __m256i pair_up = _mm256_set1_epi8(pair[0]);
  const __m256i pair_low = _mm256_set1_epi8(pair[1]);
  for (; last - q >= 31; q += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    const __m256i beside_bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + beside));
    const __m256i both = _mm256_and_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, up), _mm256_cmpeq_epi8(bytes, low)),
        _mm256_or_si256(_mm256_cmpeq_epi8(beside_bytes, pair_up),
                        _mm256_cmpeq_epi8(beside_bytes, pair_low)));
    for (auto hits = static_cast<unsigned>(_mm256_movemask_epi8(both)); hits != 0;
         hits &= hits - 1) {
      const char* at = q + std::countr_zero(hits);
      if (check(at)) return at;
    }
  }
  return nullptr;
}
#endif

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
  std::size_t total = 0;
#if defined(NOVARK_HAS_AVX2_PATH)
  if (HaveAvx2()) total = CountLineFeedsAvx2(p, n);
#endif
  // Sixteen byte counters at a time, each taking at most 255 steps.
  using Bytes = unsigned char __attribute__((vector_size(16)));
  constexpr std::size_t kWidth = sizeof(Bytes);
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

BlockFacts LookOverBlock(const char* p, const char* lf_end, const char* end) {
  BlockFacts facts;
#if defined(NOVARK_HAS_AVX2_PATH)
  if (HaveAvx512()) LookOverBlockAvx512(p, lf_end, end, facts);
  if (HaveAvx2()) LookOverBlockAvx2(p, lf_end, end, facts);
#endif
  facts.stray_carriage_return = facts.stray_carriage_return || HasStrayCarriageReturn(p, end);
  facts.line_feeds += CountLineFeeds(p, static_cast<std::size_t>(lf_end - p));
  return facts;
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
#if defined(NOVARK_HAS_AVX2_PATH)
  if (HaveAvx2()) {
    const char anchor_cases[2] = {upper, lower};
    const char pair_cases[2] = {pair_upper, pair_lower};
    if (HaveAvx512()) {
      if (const char* at = FindAnchorAvx512(q, last, beside, anchor_cases, pair_cases, check)) {
        return at - anchor_;
      }
    }
    if (const char* at = FindAnchorAvx2(q, last, beside, anchor_cases, pair_cases, check)) {
      return at - anchor_;
    }
  }
#endif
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
