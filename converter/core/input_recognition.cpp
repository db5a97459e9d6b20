#include "converter/core/input_recognition.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "common/sjis_bytes.h"
#include "common/utf8.h"
#include "format/record_format.h"

namespace novark::converter {
namespace {

constexpr std::string_view kZipLocalHeader("PK\x03\x04", 4);
constexpr std::string_view kZipEmptyArchive("PK\x05\x06", 4);
constexpr std::string_view kUtf8ByteOrderMark("\xEF\xBB\xBF", 3);

constexpr bool IsTextControl(unsigned char b) {
  return b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == 0x1A || b == 0x1B;
}

// NUL, control codes that text does not hold, and DEL.
std::size_t CountControlBytes(std::string_view block) {
  std::size_t count = 0;
  for (char c : block) {
    auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && !IsTextControl(b)) || b == 0x7F) ++count;
  }
  return count;
}

constexpr bool IsShiftJisTrail(unsigned char b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Bytes that begin no Shift-JIS character: 0x80, 0xA0, 0xFD to 0xFF, and a
// lead byte without its trail byte.
std::size_t CountInvalidShiftJis(std::string_view block, bool complete) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < block.size(); ++i) {
    auto b = static_cast<unsigned char>(block[i]);
    if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
      ++count;
    } else if (IsLeadByte(b)) {
      if (i + 1 == block.size()) {
        if (complete) ++count;
      } else if (IsShiftJisTrail(static_cast<unsigned char>(block[i + 1]))) {
        ++i;
      } else {
        ++count;
      }
    }
  }
  return count;
}

// What the bytes are as UTF-8: kInvalid when a non-ASCII byte is no part of
// a well-formed sequence (a sequence cut off by the end counts when more
// follows: complete false), else kWide when some character takes three bytes
// or more, else kNarrow.
enum class Utf8Form { kInvalid, kNarrow, kWide };
Utf8Form Utf8FormOf(std::string_view block, bool complete) {
  bool wide = false;
  for (std::size_t i = 0; i < block.size();) {
    auto b = static_cast<unsigned char>(block[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int length = Utf8SequenceLength(b);
    if (length == 0) return Utf8Form::kInvalid;
    for (int k = 1; k < length; ++k) {
      if (i + k == block.size()) {
        if (complete) return Utf8Form::kInvalid;
        return wide ? Utf8Form::kWide : Utf8Form::kNarrow;
      }
      auto c = static_cast<unsigned char>(block[i + k]);
      if (!IsUtf8Continuation(c)) return Utf8Form::kInvalid;
      // The second byte rules out overlong forms, surrogates and > U+10FFFF.
      if (k == 1 && ((b == 0xE0 && c < 0xA0) || (b == 0xED && c > 0x9F) ||
                     (b == 0xF0 && c < 0x90) || (b == 0xF4 && c > 0x8F))) {
        return Utf8Form::kInvalid;
      }
    }
    if (length >= 3) wide = true;
    i += static_cast<std::size_t>(length);
  }
  return wide ? Utf8Form::kWide : Utf8Form::kNarrow;
}

// True when every non-ASCII byte of the block is well-formed UTF-8 (a
// sequence cut off by the block's end counts when more follows) and some
// character takes three bytes or more. Two-byte sequences alone are no mark
// of UTF-8: a pair of half-width katakana in Shift-JIS (ﾄｳ, C4 B3) is one.
bool IsUtf8(std::string_view block, bool complete) {
  return Utf8FormOf(block, complete) == Utf8Form::kWide;
}

// Kana in UTF-8: full-width katakana and the long mark (U+30A1 to U+30FC, as
// the UTF-8 edition writes its readings), or half-width katakana (U+FF66 to
// U+FF9F, the Shift-JIS list turned into UTF-8).
bool HoldsUtf8Kana(std::string_view field) {
  for (std::size_t i = 0; i + 2 < field.size(); ++i) {
    auto b0 = static_cast<unsigned char>(field[i]);
    auto b1 = static_cast<unsigned char>(field[i + 1]);
    auto b2 = static_cast<unsigned char>(field[i + 2]);
    if (b0 == 0xE3 && ((b1 == 0x82 && b2 >= 0xA1) || (b1 == 0x83 && b2 <= 0xBC))) return true;
    if (b0 == 0xEF && ((b1 == 0xBD && b2 >= 0xA6) || (b1 == 0xBE && b2 <= 0x9F))) return true;
  }
  return false;
}

// The two counts above in one pass, for every block of a conversion:
// CountControlBytes + CountInvalidShiftJis, a lead byte cut by the end not
// counted. Japanese text mixes one- and two-byte characters too irregularly
// for branches to be predicted, so the only state is one bit in a register
// (the next byte ends a character), and the block is read as two halves side
// by side, split where a byte ends no character (below 0x40), so that the two
// chains of that bit run at once.
enum : std::uint8_t { kBadBit = 1, kLeadBit = 2, kTrailBit = 4 };
constexpr std::array<std::uint8_t, 256> kShiftJisInfo = [] {
  std::array<std::uint8_t, 256> info{};
  for (int b = 0; b < 256; ++b) {
    auto u = static_cast<unsigned char>(b);
    bool bad = (u < 0x20 && !IsTextControl(u)) || u == 0x7F || u == 0x80 || u == 0xA0 || u >= 0xFD;
    info[b] = static_cast<std::uint8_t>((bad ? kBadBit : 0) | (IsLeadByte(u) ? kLeadBit : 0) |
                                        (IsShiftJisTrail(u) ? kTrailBit : 0));
  }
  return info;
}();

// One byte: a bad byte alone counts 1; a lead byte whose next byte is no
// trail counts 1 and that byte is looked at afresh (it is no lead: every
// lead byte is a trail byte too).
inline void StepShiftJis(unsigned char byte, unsigned& pending, std::size_t& count) {
  const unsigned info = kShiftJisInfo[byte];
  const unsigned bad = info & 1;
  const unsigned trail = (info >> 2) & 1;
  count += (bad & ~(pending & trail)) + (pending & ~trail & 1);
  pending = (pending ^ 1) & (info >> 1) & 1;
}

std::size_t CountBadShiftJisBytes(std::string_view block) {
  const auto* p = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t n = block.size();
  std::size_t split = n / 2;
  while (split < n && p[split] >= 0x40) ++split;
  std::size_t count_a = 0;
  std::size_t count_b = 0;
  unsigned pending_a = 0;
  unsigned pending_b = 0;
  const std::size_t length_a = split;
  const std::size_t length_b = n - split;
  const std::size_t both = std::min(length_a, length_b);
  for (std::size_t i = 0; i < both; ++i) {
    StepShiftJis(p[i], pending_a, count_a);
    StepShiftJis(p[split + i], pending_b, count_b);
  }
  for (std::size_t i = both; i < length_a; ++i) StepShiftJis(p[i], pending_a, count_a);
  for (std::size_t i = both; i < length_b; ++i) StepShiftJis(p[split + i], pending_b, count_b);
  // A lead byte at the end of the first half is followed by no trail.
  if (split < n) count_a += pending_a;
  return count_a + count_b;
}

// At least CountBadShiftJisBytes, quickly, sixteen bytes at a time: every
// byte no text holds alone wherever it stands, and every byte in the lead
// range followed by a byte that ends no character, whether or not it begins
// one. Real Shift-JIS text stays far below the binary threshold by this
// count too, so the exact count is needed only for the few blocks that do not.
std::size_t UpperBoundOfBadShiftJisBytes(std::string_view block) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  using Lanes = signed char __attribute__((vector_size(16)));
  const auto* p = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t n = block.size();
  std::size_t total = 0;
  std::size_t i = 0;
  while (i + 17 <= n) {
    Lanes counts{};
    // Each lane gains at most 2 a step: flush before a signed byte overflows.
    for (int step = 0; step < 60 && i + 17 <= n; ++step, i += 16) {
      Bytes b;
      Bytes next;
      std::memcpy(&b, p + i, 16);
      std::memcpy(&next, p + i + 1, 16);
      Lanes control = (b < 0x20) & (b != '\t') & (b != '\n') & (b != '\f') & (b != '\r') &
                      (b != 0x1A) & (b != 0x1B);
      Lanes bad = control | (b == 0x7F) | (b == 0x80) | (b == 0xA0) | (b >= 0xFD);
      // IsLeadByte, sixteen bytes at a time.
      Lanes lead = ((b >= 0x81) & (b <= 0x9F)) | ((b >= 0xE0) & (b <= 0xFC));
      Lanes ends_nothing = (next < 0x40) | (next == 0x7F) | (next >= 0xFD);
      counts -= bad;
      counts -= lead & ends_nothing;
    }
    for (int k = 0; k < 16; ++k) total += static_cast<unsigned char>(counts[k]);
  }
  for (; i < n; ++i) {
    const unsigned char b = p[i];
    total += kShiftJisInfo[b] & kBadBit;
    if ((kShiftJisInfo[b] & kLeadBit) && i + 1 < n && !(kShiftJisInfo[p[i + 1]] & kTrailBit)) {
      ++total;
    }
  }
  return total;
}

// Bytes that are not part of a well-formed UTF-8 sequence; a sequence cut off
// by the block's end counts for nothing.
std::size_t CountInvalidUtf8(std::string_view block) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < block.size();) {
    auto b = static_cast<unsigned char>(block[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    auto length = static_cast<std::size_t>(Utf8SequenceLength(b));
    std::size_t k = 1;
    for (; length != 0 && k < length && i + k < block.size(); ++k) {
      if (!IsUtf8Continuation(static_cast<unsigned char>(block[i + k]))) break;
    }
    if (length != 0 && (k == length || i + k == block.size())) {
      i += k;
    } else {
      ++count;
      ++i;
    }
  }
  return count;
}

// Bytes no text holds, at least 1% of the block and never only a few, so
// a short list with a stray control byte or two is text; NUL bytes, the
// mark of binary data and of UTF-16, count from two on (a single NUL is left
// to the run, which says where it stands).
constexpr std::size_t kFewestBinaryBytes = 32;
bool IsBinary(std::size_t bad, std::size_t nul, std::size_t size) {
  return (bad >= kFewestBinaryBytes && bad * 100 >= size) || (nul >= 2 && nul * 100 >= size);
}

// The fields of a line (without its line end), split at commas outside
// double quotes, into `fields` without a copy or an allocation: how many
// there are, or N + 1 for more than N. Every
// line of a conversion passes here, so the commas and quotes are found
// sixteen bytes at a time where the processor can.
template <std::size_t N>
std::size_t SplitFields(std::string_view line, std::array<std::string_view, N>& fields) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t count = 0;
  std::size_t start = 0;
  bool quoted = false;
  const char* p = line.data();
  const std::size_t n = line.size();
  // The comma or quote at k; false when it ends a field past the N-th.
  auto special = [&](std::size_t k) {
    if (p[k] == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      if (count == N) return false;
      fields[count++] = line.substr(start, k - start);
      start = k + 1;
    }
    return true;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8('"');
  for (; i + 16 <= n; i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, comma), _mm_cmpeq_epi8(b, quote))));
    for (; mask != 0; mask &= mask - 1) {
      if (!special(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return N + 1;
    }
  }
#endif
  for (; i < n; ++i) {
    if ((p[i] == ',' || p[i] == '"') && !special(i)) return N + 1;
  }
  if (count == N) return N + 1;
  fields[count++] = line.substr(start);
  return count;
}

// The fields of a line, up to more than any shape has: a line of more has
// none, as has a line the block does not hold whole (FirstLineFields).
class LineFields {
 public:
  explicit LineFields(std::string_view line) : count_(SplitFields(line, fields_)) {}
  LineFields() = default;
  operator std::span<const std::string_view>() const {
    return {fields_.data(), count_ <= fields_.size() ? count_ : 0};
  }

 private:
  std::array<std::string_view, 20> fields_;
  std::size_t count_ = 0;
};

LineFields FirstLineFields(std::string_view block, bool complete) {
  std::size_t end = block.find('\n');
  if (end == std::string_view::npos && !complete) return {};
  return LineFields(block.substr(0, end));
}

bool IsDigits(std::string_view field, std::size_t count) {
  if (field.size() != count) return false;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsQuotedDigits(std::string_view field, std::size_t count) {
  return field.size() == count + 2 && field.front() == '"' && field.back() == '"' &&
         IsDigits(field.substr(1, count), count);
}

bool HasListShape(std::span<const std::string_view> f) {
  return f.size() == 15 && IsDigits(f[0], 5) && IsQuotedDigits(f[2], 7);
}

bool IsQuoted(std::string_view field) {
  return field.size() >= 2 && field.front() == '"' && field.back() == '"';
}

// The whole shape of a line of the list (HasListShapedLine).
bool HasWholeListShape(std::span<const std::string_view> f) {
  return HasListShape(f) && IsQuoted(f[3]) && IsQuoted(f[4]) && IsQuoted(f[5]);
}

// The UTF-8 edition's own mark: its readings (fields 4 to 6) are kana.
bool HasUtf8ListMarks(std::span<const std::string_view> f) {
  return HasListShape(f) && (HoldsUtf8Kana(f[3]) || HoldsUtf8Kana(f[4]) || HoldsUtf8Kana(f[5]));
}

// The first line of the record file: the list's 15 fields, the three quoted
// romaji fields and the back-link.
bool HasRecordShape(std::span<const std::string_view> f) {
  return f.size() == 19 && IsDigits(f[0], 5) && IsQuotedDigits(f[2], 7) && IsQuoted(f[15]) &&
         IsQuoted(f[16]) && IsQuoted(f[17]) && !f[18].empty() && IsDigits(f[18], f[18].size());
}

// The end mark of the record file, as a record file of no record holds it.
constexpr std::string_view kEndMarkAlone("\x1A\x1A\x1A\x1A", 4);

bool HasBusinessOfficeShape(std::span<const std::string_view> f) {
  return f.size() == 13 && IsDigits(f[0], 5) && IsQuotedDigits(f[7], 7);
}

// The first line of the business record file (converter/core/office_line.h):
// the area code, the quoted postal code, ..., the found mark (0 or 1).
bool HasOfficeRecordShape(std::span<const std::string_view> f) {
  return f.size() == 13 && IsDigits(f[0], 5) && IsQuotedDigits(f[1], 7) &&
         (f[12] == "0" || f[12] == "1");
}

}  // namespace

StretchFault CheckStretch(std::string_view stretch, bool utf8) {
  // A character cut at the start: its trail bytes are left out.
  std::string_view whole = stretch;
  for (int i = 0;
       i < 3 && !whole.empty() && IsUtf8Continuation(static_cast<unsigned char>(whole[0])); ++i) {
    whole.remove_prefix(1);
  }
  std::size_t nul = 0;  // memchr: NUL bytes are rare, and the stretch long
  for (const char *at = stretch.data(), *end = at + stretch.size();
       (at = static_cast<const char*>(std::memchr(at, '\0', static_cast<std::size_t>(end - at)))) !=
       nullptr;
       ++at) {
    ++nul;
  }
  if (utf8) {
    std::size_t control = CountControlBytes(stretch);
    if (IsBinary(control, nul, stretch.size())) return StretchFault::kBinary;
    return IsBinary(CountInvalidUtf8(whole), 0, stretch.size()) ? StretchFault::kOtherEncoding
                                                                : StretchFault::kNone;
  }
  // UTF-8 text is no Shift-JIS either: told apart first, as for a first block
  // (Shift-JIS text fails this at its first double-byte character).
  if (IsUtf8(whole, false)) return StretchFault::kOtherEncoding;
  if (!IsBinary(UpperBoundOfBadShiftJisBytes(stretch), nul, stretch.size()) ||
      !IsBinary(CountBadShiftJisBytes(stretch), nul, stretch.size())) {
    return StretchFault::kNone;
  }
  if (IsBinary(CountControlBytes(stretch), nul, stretch.size())) return StretchFault::kBinary;
  // A stretch where the Shift-JIS text turns into UTF-8 text holds whole
  // lines of UTF-8; bytes that are neither are no text.
  for (std::size_t start = whole.find('\n'); start != std::string_view::npos;) {
    std::size_t end = whole.find('\n', start + 1);
    if (end == std::string_view::npos) break;
    if (IsUtf8(whole.substr(start + 1, end - start - 1), true)) return StretchFault::kOtherEncoding;
    start = end;
  }
  return StretchFault::kBinary;
}

bool IsListShapedLine(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::array<std::string_view, 15> fields;
  const std::size_t count = SplitFields(line, fields);
  return count == fields.size() && HasWholeListShape(fields);
}

bool HasListShapedLine(std::string_view block, bool complete) {
  if (block.starts_with(kUtf8ByteOrderMark)) block.remove_prefix(kUtf8ByteOrderMark.size());
  for (std::size_t start = 0; start < block.size();) {
    std::size_t end = block.find('\n', start);
    if (end == std::string_view::npos) {
      return complete && IsListShapedLine(block.substr(start));
    }
    if (IsListShapedLine(block.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool IsBusinessOfficeLine(std::string_view line) {
  std::size_t first = line.find(',');
  std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
  if (second == std::string_view::npos) return false;  // 13 fields need more commas
  std::string_view third = line.substr(second + 1, 10);
  if (third.size() == 10 && third[9] == ',' && IsQuotedDigits(third.substr(0, 9), 7)) {
    return false;  // the postal-code list's own shape
  }
  const std::size_t lf = line.find('\n');
  std::array<std::string_view, 13> fields;
  const std::size_t count = SplitFields(line.substr(0, lf), fields);
  return count == fields.size() && HasBusinessOfficeShape(fields);
}

InputShape RecognizeInput(std::string_view block, bool complete) {
  if (block.starts_with(kZipLocalHeader) || block.starts_with(kZipEmptyArchive)) {
    return InputShape::kZipArchive;
  }
  const bool has_mark = block.starts_with(kUtf8ByteOrderMark);
  const bool utf8 = has_mark || IsUtf8(block, complete);
  std::size_t bad = CountControlBytes(block);
  if (!utf8) bad += CountInvalidShiftJis(block, complete);
  const auto nul = static_cast<std::size_t>(std::count(block.begin(), block.end(), '\0'));
  if (IsBinary(bad, nul, block.size())) return InputShape::kBinary;

  if (has_mark) block.remove_prefix(kUtf8ByteOrderMark.size());
  const LineFields fields = FirstLineFields(block, complete);
  if (HasBusinessOfficeShape(fields)) return InputShape::kBusinessOfficeList;
  if (HasRecordShape(fields) || HasOfficeRecordShape(fields) ||
      (complete && block == kEndMarkAlone)) {
    return InputShape::kRecordFile;
  }
  if (utf8 && !HasListShape(fields)) return InputShape::kOtherUtf8Text;
  if (!HasListShapedLine(block, complete)) return InputShape::kNoListLine;
  return HasUtf8ListMarks(fields) && utf8 ? InputShape::kUtf8List : InputShape::kShiftJisText;
}

// ---------------------------------------------------------------------------

namespace {

// The longest line the run converts, without its LF (format: kInputReadLimit
// - 1 bytes before the LF); longer ones it stops at.
constexpr std::size_t kLongestLine = 1022;

}  // namespace

bool ListLineChecker::Judge(std::string_view line) {
  const bool first = std::exchange(at_start_, false);
  if (first && line.starts_with(kUtf8ByteOrderMark)) line.remove_prefix(kUtf8ByteOrderMark.size());
  // The run reads the line without its CRs; what it stops at itself, it says.
  std::size_t crs = 0;
  for (const char *cr = line.data(), *end = cr + line.size();
       (cr = static_cast<const char*>(std::memchr(cr, '\r', static_cast<std::size_t>(end - cr)))) !=
       nullptr;
       ++cr) {
    ++crs;
  }
  if (line.size() - crs > kLongestLine) return true;
  if (offices_) {
    // The business-office list: Shift-JIS lines of its own shape only.
    if (line.find('\0') != std::string_view::npos) return true;
    if (Utf8FormOf(line, true) == Utf8Form::kWide) {
      fault_ = LineFault::kOtherEncoding;
      return false;
    }
    if (!IsBusinessOfficeLine(line)) {
      fault_ = LineFault::kNotListShaped;
      return false;
    }
    return true;
  }
  // A line of the list's shape is no business-office line (15 fields, not
  // 13): the shape is looked at once.
  const bool list_shaped = IsListShapedLine(line);
  if (line.find('\0') != std::string_view::npos || (!list_shaped && IsBusinessOfficeLine(line))) {
    return true;
  }
  // A line of the UTF-8 edition among Shift-JIS lines is told by the
  // edition's own marks, as the edition is at Enter: well-formed UTF-8 with
  // its readings in UTF-8 kana. Kanji alone can happen to be valid UTF-8.
  const Utf8Form form = Utf8FormOf(line, true);
  if (utf8_ ? form == Utf8Form::kInvalid
            : form == Utf8Form::kWide && HasUtf8ListMarks(LineFields(line))) {
    fault_ = LineFault::kOtherEncoding;
    return false;
  }
  if (!list_shaped) {
    fault_ = LineFault::kNotListShaped;
    return false;
  }
  return true;
}

std::size_t ListLineChecker::Check(std::string_view pending) {
  if (fault_ != LineFault::kNone) return 0;
  if (after_end_) return pending.size();
  std::size_t done = 0;
  if (skipping_) {  // the rest of a line too long to wait for
    const std::size_t lf = pending.find('\n');
    if (lf == std::string_view::npos) return pending.size();
    done = lf + 1;
    skipping_ = false;
  }
  for (;;) {
    const std::size_t lf = pending.find('\n', done);
    const std::string_view line =
        pending.substr(done, lf == std::string_view::npos ? std::string_view::npos : lf - done);
    // The run's reader ends the input at the first 0x1A: what stands before
    // it on its line is the last line.
    if (const std::size_t end = line.find(format::kEndMarkByte); end != std::string_view::npos) {
      const std::string_view last = line.substr(0, end);
      if (last.find_first_not_of('\r') != std::string_view::npos && !Judge(last)) return done;
      after_end_ = true;
      return pending.size();
    }
    if (lf == std::string_view::npos) {
      // Not ended yet: it waits for more, unless it is already longer than
      // the run reads.
      if (line.size() > 2 * kLongestLine) {
        skipping_ = true;
        at_start_ = false;
        return pending.size();
      }
      return done;
    }
    if (!Judge(line)) return done;
    done = lf + 1;
  }
}

std::size_t ListLineChecker::Finish(std::string_view pending) {
  const std::size_t done = Check(pending);
  if (done == pending.size() || fault_ != LineFault::kNone) return done;
  // The last line, without a line feed; CRs alone make no line for the run.
  const std::string_view last = pending.substr(done);
  if (last.find_first_not_of('\r') == std::string_view::npos) return pending.size();
  return Judge(last) ? pending.size() : done;
}

}  // namespace novark::converter
