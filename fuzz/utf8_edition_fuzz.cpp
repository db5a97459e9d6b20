// Utf8EditionSource, the reader of the UTF-8 edition, on lines made from the
// fuzz input and on the input itself.
//
// Input: a read size byte, a chunk size byte (how many bytes the wrapped
// source gives at a time), a flags byte (bit 0: a byte-order mark in front;
// bit 1: the wrapped source fails at its end), then the bytes.
// Properties:
//   - never reads outside its input (the sanitizers);
//   - lines of the Shift-JIS list made from the bytes (fuzz/converter_fuzz_
//     support.h: readings of half-width katakana and ASCII, other fields of
//     double-byte characters), written as the UTF-8 edition writes them, read
//     back as exactly the Shift-JIS lines, byte for byte. This, the strongest
//     property, holds because every reading character of the Shift-JIS list
//     has one full-width form in the edition and the reader maps each form
//     (and hiragana and combining marks) back to that half-width character,
//     while the other fields keep characters with one code point each, which
//     code page 932 turns back into the same bytes; the lines therefore also
//     convert to the same records, so the conversion is not run here (the
//     input recognition target runs it);
//   - any bytes at all: the output is the same however the wrapped source and
//     the caller cut the reads; it is well-formed Shift-JIS (every byte a
//     character, a lead byte always with its trail byte) with the input's
//     line ends and commas, line by line, so fields never move; a read error
//     of the wrapped source comes after all the bytes read before it.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "converter/core/utf8_edition.h"
#include "fuzz/converter_fuzz_support.h"

namespace {

using novark::converter::ByteSource;
using novark::fuzzing::Check;

// Hands out its bytes at most `chunk` at a time, then fails if told to.
class ChunkedSource final : public ByteSource {
 public:
  ChunkedSource(std::string_view bytes, std::size_t chunk, bool fail_at_end)
      : bytes_(bytes), chunk_(chunk), fail_at_end_(fail_at_end) {}
  novark::converter::ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = std::min({n, chunk_, bytes_.size() - pos_});
    if (*got == 0 && fail_at_end_) {
      return novark::converter::ReadStatus::IoError(
          novark::Status::Failure(novark::FileCall::kRead, "fuzz", EIO));
    }
    std::memcpy(buf, bytes_.data() + pos_, *got);
    pos_ += *got;
    return {};
  }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  bool fail_at_end_;
  std::size_t pos_ = 0;
};

struct Read {
  std::string bytes;
  bool failed = false;
};

Read ReadAll(std::string_view utf8, std::size_t read_size, std::size_t chunk, bool fail_at_end) {
  auto source = novark::converter::Utf8EditionSource(
      std::make_unique<ChunkedSource>(utf8, chunk, fail_at_end));
  Read out;
  std::string buf(read_size, '\0');
  for (;;) {
    std::size_t got = 0;
    const bool ok = source->Read(buf.data(), buf.size(), &got).ok();
    Check(got <= read_size, "a read returns no more than its size");
    Check(ok || got == 0, "a failed read delivers nothing");
    if (!ok) out.failed = true;
    if (got == 0) break;
    out.bytes.append(buf.data(), got);
  }
  return out;
}

bool IsShiftJisLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Commas of each line, and whether every character is whole Shift-JIS.
struct Shape {
  std::string commas;  // one count byte for each line
  bool well_formed = true;
};

Shape ShiftJisShape(std::string_view sjis) {
  Shape shape;
  shape.commas.push_back(0);
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    auto b = static_cast<unsigned char>(sjis[i]);
    if (IsShiftJisLead(b)) {
      auto trail = i + 1 < sjis.size() ? static_cast<unsigned char>(sjis[i + 1]) : 0;
      if (trail < 0x40 || trail > 0xFC || trail == 0x7F) shape.well_formed = false;
      ++i;
    } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
      shape.well_formed = false;
    } else if (b == ',') {
      ++shape.commas.back();
    } else if (b == '\n') {
      shape.commas.push_back(0);
    }
  }
  return shape;
}

std::string AsciiShape(std::string_view utf8) {
  std::string commas(1, 0);
  for (char c : utf8) {
    if (c == ',') ++commas.back();
    if (c == '\n') commas.push_back(0);
  }
  return commas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  novark::fuzzing::FuzzBytes in(data, size);
  const std::size_t read_size = 1 + in.Next() % 97;
  const std::size_t chunk = 1 + in.Next() % 67;
  const std::uint8_t flags = in.Next();
  const bool mark = flags & 1;
  const bool fail_at_end = flags & 2;

  // Any bytes: the same output however the reads are cut, and its shape.
  std::string raw(in.Rest());
  if (mark) raw.insert(0, "\xEF\xBB\xBF");
  Read whole = ReadAll(raw, 1 << 16, 1 << 16, false);
  Check(!whole.failed, "a source that does not fail gives no failure");
  Read cut = ReadAll(raw, read_size, chunk, fail_at_end);
  Check(cut.failed == fail_at_end, "a read error is passed on");
  if (cut.bytes != whole.bytes) novark::fuzzing::ShowDifference(cut.bytes, whole.bytes);
  Check(cut.bytes == whole.bytes, "the output does not depend on how the reads are cut");
  Shape shape = ShiftJisShape(whole.bytes);
  Check(shape.well_formed, "the output is well-formed Shift-JIS");
  Check(shape.commas == AsciiShape(raw), "line ends and commas stay where they were");

  // Lines of the list in both editions.
  novark::fuzzing::ListLines lines = novark::fuzzing::MakeListLines(in);
  std::string utf8 = mark ? "\xEF\xBB\xBF" + lines.utf8 : lines.utf8;
  Read edition = ReadAll(utf8, read_size, chunk, fail_at_end);
  if (edition.bytes != lines.sjis) novark::fuzzing::ShowDifference(edition.bytes, lines.sjis);
  Check(edition.bytes == lines.sjis, "the UTF-8 edition reads back as the Shift-JIS list");
  return 0;
}
