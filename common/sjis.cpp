#include "common/sjis.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/utf8.h"

namespace novark::sjis {
namespace {

// The iconv(3) descriptor of one direction, opened on its first use in a
// thread and kept for the thread's life: opening one costs far more than
// converting a short text. A failed open is tried again on the next use.
class Descriptor {
 public:
  Descriptor(const char* to, const char* from) : to_(to), from_(from) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (cd_ != kClosed) iconv_close(cd_);
  }

  // The descriptor in its initial state, or (iconv_t)-1.
  iconv_t Get() {
    if (cd_ == kClosed) {
      cd_ = iconv_open(to_, from_);
    } else {
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return cd_;
  }

 private:
  static inline const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
  const char* to_;
  const char* from_;
  iconv_t cd_ = kClosed;
};

iconv_t FromUtf8Descriptor() {
  thread_local Descriptor descriptor("CP932", "UTF-8");
  return descriptor.Get();
}

iconv_t ToUtf8Descriptor() {
  thread_local Descriptor descriptor("UTF-8", "CP932");
  return descriptor.Get();
}

// One conversion with iconv(3), `from` naming the input's encoding. On a
// sequence that cannot be converted (EILSEQ) or is cut off at the end
// (EINVAL), `skip` bytes of input are dropped and `replacement` is written
// instead.
std::string Convert(iconv_t (*descriptor)(), const char* from, std::string_view in,
                    std::string_view replacement, bool* lossless) {
  if (lossless) *lossless = true;
  std::string out;
  if (in.empty()) return out;
  iconv_t cd = descriptor();
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without CP932 in the C library nothing can be converted faithfully.
    if (lossless) *lossless = false;
    return out;
  }
  out.resize(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  while (src_left > 0) {
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {  // cannot happen with the 4x room, but stay safe
      size_t used = out.size() - dst_left;
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL: replace the offending character.
    if (lossless) *lossless = false;
    size_t skip = 1;
    if (std::string_view(from) == "UTF-8") {
      // Skip the whole UTF-8 sequence, not just its lead byte. The length is
      // read from the lead byte's high bits alone, looser than
      // Utf8SequenceLength: 0xC0, 0xC1 and 0xF5 up count as leads here.
      unsigned char lead = static_cast<unsigned char>(*src);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (skip > src_left) skip = src_left;
      for (size_t i = 1; i < skip; ++i) {
        if (!IsUtf8Continuation(static_cast<unsigned char>(src[i]))) {
          skip = i;
          break;
        }
      }
    }
    src += skip;
    src_left -= skip;
    if (dst_left < replacement.size()) {
      size_t used = out.size() - dst_left;
      out.resize(out.size() * 2 + replacement.size());
      dst = out.data() + used;
      dst_left = out.size() - used;
    }
    for (char c : replacement) {
      *dst++ = c;
      --dst_left;
    }
  }
  out.resize(out.size() - dst_left);
  return out;
}

// Shift-JIS to UTF-8 a character at a time from what iconv(3) said of the
// same character before: CP932 has no state, so a character converts alike
// wherever it stands. The table of a thread holds every character converted
// so far (a single byte at its value, a double-byte character at its two
// bytes): its UTF-8 bytes from the lowest byte up and their number in the
// top byte; 0 not yet asked, kNotAlone for a byte iconv does not convert by
// itself (a lead byte, or one it refuses). Text with a character iconv
// refuses is converted whole by Convert, which puts the replacement as
// always.
class CharacterTable {
 public:
  // Appends the UTF-8 of `in` to `out`; false (out as it was) when a
  // character does not convert alone.
  bool Append(std::string_view in, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + in.size() * 3);
    char* dst = out.data() + start;
    const char* p = in.data();
    const char* const end = p + in.size();
    while (p < end) {
      const auto b = static_cast<unsigned char>(*p);
      std::uint32_t entry = Entry(b, p, 1);
      if (entry != kNotAlone) {
        ++p;
      } else {
        if (end - p >= 2) entry = Entry((b << 8) | static_cast<unsigned char>(p[1]), p, 2);
        if (entry == kNotAlone) {
          out.resize(start);
          return false;
        }
        p += 2;
      }
      dst[0] = static_cast<char>(entry);
      dst[1] = static_cast<char>(entry >> 8);
      dst[2] = static_cast<char>(entry >> 16);
      dst += entry >> 24;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return true;
  }

 private:
  static constexpr std::uint32_t kNotAlone = 0xFFFFFFFF;

  std::uint32_t Entry(unsigned index, const char* character, std::size_t size) {
    if (const Row* row = rows_[index >> 8].get()) {
      if (const std::uint32_t entry = (*row)[index & 0xFF]; entry != 0) return entry;
    }
    return Learn(index, character, size);
  }

  // Asks iconv about a character not seen before and keeps the answer. A
  // row of 256 entries for each first byte is made when first asked: a
  // short text touches a page or two, not the whole table.
  [[gnu::noinline]] std::uint32_t Learn(unsigned index, const char* character, std::size_t size) {
    std::unique_ptr<Row>& row = rows_[index >> 8];
    if (!row) row = std::make_unique<Row>();  // zeroed: not yet asked
    std::uint32_t& entry = (*row)[index & 0xFF];
    bool lossless = false;
    const std::string utf8 =
        Convert(ToUtf8Descriptor, "CP932", {character, size}, "\xEF\xBF\xBD", &lossless);
    if (!lossless || utf8.empty() || utf8.size() > 3) {
      entry = kNotAlone;
    } else {
      entry = static_cast<std::uint32_t>(utf8.size()) << 24;
      for (std::size_t k = 0; k < utf8.size(); ++k) {
        entry |= static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[k])) << (8 * k);
      }
    }
    return entry;
  }

  using Row = std::array<std::uint32_t, 256>;
  std::array<std::unique_ptr<Row>, 256> rows_;
};

}  // namespace

std::string FromUtf8(std::string_view utf8, bool* lossless) {
  return Convert(FromUtf8Descriptor, "UTF-8", utf8, std::string_view(&kUnmappable, 1), lossless);
}

std::string ToUtf8(std::string_view sjis, bool* lossless) {
  std::string out;
  if (AppendUtf8(sjis, out)) {
    if (lossless) *lossless = true;
    return out;
  }
  return Convert(ToUtf8Descriptor, "CP932", sjis, "\xEF\xBF\xBD", lossless);
}

bool AppendUtf8(std::string_view sjis, std::string& out) {
  thread_local CharacterTable table;
  return table.Append(sjis, out);
}

std::string FromTypedUtf8(std::string_view utf8, bool* lossless) {
  // Vowels with a macron (U+0100 to U+016B) or a circumflex (U+00C2 to
  // U+00FB), as UTF-8 byte pairs, and the plain vowel of each.
  struct Marked {
    char first, second, vowel;
  };
  static constexpr Marked kMarked[] = {
      {'\xC4', '\x80', 'A'}, {'\xC4', '\x81', 'a'}, {'\xC4', '\x92', 'E'}, {'\xC4', '\x93', 'e'},
      {'\xC4', '\xAA', 'I'}, {'\xC4', '\xAB', 'i'}, {'\xC5', '\x8C', 'O'}, {'\xC5', '\x8D', 'o'},
      {'\xC5', '\xAA', 'U'}, {'\xC5', '\xAB', 'u'}, {'\xC3', '\x82', 'A'}, {'\xC3', '\xA2', 'a'},
      {'\xC3', '\x8A', 'E'}, {'\xC3', '\xAA', 'e'}, {'\xC3', '\x8E', 'I'}, {'\xC3', '\xAE', 'i'},
      {'\xC3', '\x94', 'O'}, {'\xC3', '\xB4', 'o'}, {'\xC3', '\x9B', 'U'}, {'\xC3', '\xBB', 'u'},
  };
  std::string plain;
  plain.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (i + 1 < utf8.size()) {
      const char a = utf8[i];
      const char b = utf8[i + 1];
      if (a == '\xCC' && (b == '\x84' || b == '\x82')) {  // combining macron, circumflex
        plain += '^';
        ++i;
        continue;
      }
      const Marked* found = nullptr;
      for (const Marked& m : kMarked) {
        if (m.first == a && m.second == b) found = &m;
      }
      if (found) {
        plain += found->vowel;
        plain += '^';
        ++i;
        continue;
      }
    }
    plain += utf8[i];
  }
  return FromUtf8(plain, lossless);
}

}  // namespace novark::sjis
