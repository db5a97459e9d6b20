#include "converter/core/utf8_edition.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/full_width.h"
#include "common/sjis.h"
#include "common/utf8.h"

namespace novark::converter {
namespace {

constexpr std::uint16_t kGeta = 0x81AC;    // 〓, for a character without a Shift-JIS form
constexpr char kNoReading = '?';           // the same inside the reading window
constexpr char32_t kInvalid = 0xFFFFFFFF;  // a byte that is not valid UTF-8
constexpr char32_t kByteOrderMark = 0xFEFF;

// The Shift-JIS form of a code point of the basic plane as glibc's CP932
// converter gives it: 0 where there is none, else one byte (below 0x100) or a
// lead and a trail byte (lead << 8 | trail). Each code point is converted the
// first time it is met and remembered, so a whole list costs one conversion
// for each of the few thousand characters it holds.
class ShiftJisForms {
 public:
  ShiftJisForms() { forms_->fill(kUnknown); }
  std::uint16_t operator()(char32_t cp) {
    if (cp > 0xFFFF) return 0;  // no Shift-JIS character lies beyond the basic plane
    std::uint16_t& form = (*forms_)[cp];
    if (form == kUnknown) form = Convert(cp);
    return form;
  }

 private:
  static constexpr std::uint16_t kUnknown = 0xFFFF;

  static std::uint16_t Convert(char32_t cp) {
    if (cp < 0x80) return static_cast<std::uint16_t>(cp);
    char utf8[3];
    std::size_t length = 0;
    if (cp < 0x800) {
      utf8[length++] = static_cast<char>(0xC0 | cp >> 6);
    } else {
      utf8[length++] = static_cast<char>(0xE0 | cp >> 12);
      utf8[length++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    }
    utf8[length++] = static_cast<char>(0x80 | (cp & 0x3F));
    bool lossless = false;
    std::string sjis = sjis::FromUtf8(std::string_view(utf8, length), &lossless);
    if (!lossless || sjis.empty() || sjis.size() > 2) return 0;
    auto lead = static_cast<unsigned char>(sjis[0]);
    if (sjis.size() == 1) return lead;
    return static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(sjis[1]));
  }

  std::unique_ptr<std::array<std::uint16_t, 0x10000>> forms_ =
      std::make_unique<std::array<std::uint16_t, 0x10000>>();
};

// Decodes the sequence of `length` bytes at p; kInvalid for an overlong form,
// a surrogate, a code point past U+10FFFF or a bad continuation byte.
char32_t Decode(const unsigned char* p, int length) {
  char32_t cp = p[0] & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (!IsUtf8Continuation(p[i])) return kInvalid;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return cp;
}

class Utf8Edition final : public ByteSource {
 public:
  explicit Utf8Edition(std::unique_ptr<ByteSource> utf8) : in_(std::move(utf8)) {}

  bool Damaged() override { return in_->Damaged(); }
  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    std::size_t out = 0;
    while (out < n) {
      if (pending_pos_ < pending_length_) {
        buf[out++] = pending_[pending_pos_++];
        if (pending_pos_ == pending_length_) pending_pos_ = pending_length_ = 0;
        continue;
      }
      std::size_t available = end_ - begin_;
      if (available == 0) {
        if (ended_ || !Refill()) break;
        continue;
      }
      const unsigned char* p = input_ + begin_;
      if (p[0] < 0x80) {  // a run of ASCII bytes, copied as they are
        std::size_t run = 0;
        std::size_t limit = std::min(available, n - out);
        while (run < limit && p[run] < 0x80) {
          if (p[run] == ',') ++commas_;
          if (p[run] == '\n') commas_ = 0;
          buf[out++] = static_cast<char>(p[run++]);
        }
        begin_ += run;
        at_start_ = false;
        continue;
      }
      int length = Utf8SequenceLength(p[0]);
      if (length > 0 && static_cast<std::size_t>(length) > available && !ended_) {
        Refill();  // the rest of the sequence is in the next block
        continue;
      }
      char32_t cp = kInvalid;
      if (length > 0 && static_cast<std::size_t>(length) <= available) cp = Decode(p, length);
      begin_ += cp == kInvalid ? 1 : static_cast<std::size_t>(length);
      if (cp == kByteOrderMark && at_start_) continue;
      at_start_ = false;

      char bytes[2];
      std::size_t count = Encode(cp, bytes);
      for (std::size_t i = 0; i < count; ++i) {
        if (out < n) {
          buf[out++] = bytes[i];
        } else {
          pending_[pending_length_++] = bytes[i];
        }
      }
    }
    *got = out;
    if (out == 0) return failure_;  // after everything read before the error
    return {};
  }

 private:
  // Moves the unread bytes to the front and reads more after them. False at
  // the end of the input or after a read error.
  bool Refill() {
    std::size_t left = end_ - begin_;
    std::memmove(input_, input_ + begin_, left);
    begin_ = 0;
    end_ = left;
    std::size_t got = 0;
    ReadStatus status =
        in_->Read(reinterpret_cast<char*>(input_ + end_), sizeof input_ - end_, &got);
    if (!status.ok() || got == 0) {
      ended_ = true;
      failure_ = std::move(status);
      return false;
    }
    end_ += got;
    return true;
  }

  // The Shift-JIS bytes of one character; returns their count.
  std::size_t Encode(char32_t cp, char* bytes) {
    const bool in_reading = commas_ >= 3 && commas_ <= 5;
    std::uint16_t form = forms_(cp);
    if (in_reading) {
      // A reading's character in the half-width form KEN_ALL.CSV gives it.
      char half[2];
      if (const std::size_t count = HalfWidthOfCodePoint(cp, form, half)) {
        std::copy(half, half + count, bytes);
        return count;
      }
    }
    if (form == 0) {
      if (in_reading) {
        bytes[0] = kNoReading;
        return 1;
      }
      form = kGeta;
    }
    if (form < 0x100) {
      bytes[0] = static_cast<char>(form);
      return 1;
    }
    bytes[0] = static_cast<char>(form >> 8);
    bytes[1] = static_cast<char>(form & 0xFF);
    return 2;
  }

  std::unique_ptr<ByteSource> in_;
  ShiftJisForms forms_;
  unsigned char input_[1 << 16];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  ReadStatus failure_;  // why the input ended, when it failed
  bool at_start_ = true;
  int commas_ = 0;   // commas so far in the current line
  char pending_[2];  // bytes of a character that did not fit the caller's buffer
  std::size_t pending_length_ = 0;
  std::size_t pending_pos_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> Utf8EditionSource(std::unique_ptr<ByteSource> utf8) {
  return std::make_unique<Utf8Edition>(std::move(utf8));
}

}  // namespace novark::converter
