// The shape of UTF-8 sequences, for the readers that check or decode UTF-8
// byte by byte.
#pragma once

namespace novark {

// Bytes of the UTF-8 sequence that `lead` begins: 1 for ASCII, 2 to 4 for the
// lead bytes of well-formed sequences (0xC2 to 0xF4), 0 for a byte that
// begins none (a continuation byte, 0xC0, 0xC1, 0xF5 to 0xFF).
constexpr int Utf8SequenceLength(unsigned char lead) {
  return lead < 0x80                    ? 1
         : lead >= 0xC2 && lead <= 0xDF ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

// A byte that continues a sequence: 0x80 to 0xBF.
constexpr bool IsUtf8Continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace novark
