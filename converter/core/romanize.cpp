#include "converter/core/romanize.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/kana.h"

namespace novark::converter {
namespace {

// What one byte of the reading window gives, as at most four bytes: a kana
// by itself, a kana with its mark, printable ASCII as it is, nothing.
struct Piece {
  char text[4] = {};
  unsigned char size = 0;
};

constexpr Piece PieceOf(std::string_view text) {
  Piece piece;
  if (text.size() > sizeof piece.text) throw "romaji longer than a piece";  // not constant
  for (std::size_t k = 0; k < text.size(); ++k) piece.text[k] = text[k];
  piece.size = static_cast<unsigned char>(text.size());
  return piece;
}

struct Pieces {
  std::array<Piece, 256> alone{};                  // by the byte, no mark after it
  std::array<std::array<Piece, 256>, 2> marked{};  // ﾞ, ﾟ after the byte
};

constexpr Pieces MakePieces() {
  // By the kana table's own index (row + 1, 0 for none), as OfHalfWidth
  // reads it: a pointer compared with null is no constant expression under
  // every compiler option.
  const auto& rows = kana::internal::kHalfWidthIndex.rows;
  auto romaji = [](unsigned char row) { return kana::kKatakana[row - 1].romaji; };
  Pieces pieces;
  for (unsigned c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    if (rows[0][c] != 0) {
      pieces.alone[c] = PieceOf(romaji(rows[0][c]));  // ｱ to ﾝ, ｦ and the small kana ｧ to ｯ
    } else if (b >= 0x21 && b <= 0x7E && b != '"' && b != ',') {
      const char ascii[1] = {static_cast<char>(b)};
      pieces.alone[c] = PieceOf(std::string_view(ascii, 1));
    }
    // The voiced and semi-voiced kana of the table: ｶﾞ GA, ﾊﾟ PA, ｳﾞ nothing.
    if (rows[1][c] != 0) pieces.marked[0][c] = PieceOf(romaji(rows[1][c]));
    if (rows[2][c] != 0) pieces.marked[1][c] = PieceOf(romaji(rows[2][c]));
  }
  return pieces;
}

constexpr Pieces kPieces = MakePieces();
constexpr Piece kSeparator = PieceOf("\",\"");  // quote, comma, quote

// Appends a piece, four bytes at a time while they fit; the tail's NUL is
// written by the caller at the end.
inline void AppendPiece(RomajiTail& tail, const Piece& piece) {
  if (tail.length + sizeof piece.text < sizeof tail.bytes) {
    std::memcpy(tail.bytes + tail.length, piece.text, sizeof piece.text);
    tail.length += piece.size;
  } else {
    tail.Append(std::string_view(piece.text, piece.size));
  }
}

}  // namespace

void RomajiTail::Append(std::string_view text) {
  std::size_t room = sizeof(bytes) - 1 - length;
  if (text.size() > room) {
    text = text.substr(0, room);
    overflowed = true;
  }
  std::memcpy(bytes + length, text.data(), text.size());
  length += text.size();
  bytes[length] = '\0';
}

void RomanizeKana(const char* line, RomajiTail& tail) {
  // Nothing before the third comma gives anything: straight to it.
  const char* third = line;
  for (int k = 0; k < 3; ++k) {
    third = std::strchr(k == 0 ? third : third + 1, ',');
    if (third == nullptr) return;
  }
  const auto* s = reinterpret_cast<const unsigned char*>(third);
  int commas = 2;  // the third is counted as the walk begins on it
  for (std::size_t i = 0; s[i] != '\0'; ++i) {
    if (s[i] == ',') {
      ++commas;
      // Past the sixth comma the rest of the line is only counted, so the
      // walk may end here: nothing more is appended.
      if (commas > 5) break;
    }
    const unsigned char next = s[i + 1];
    if (next == kana::kVoicedMark || next == kana::kSemiVoicedMark) {
      AppendPiece(tail, kPieces.marked[next == kana::kVoicedMark ? 0 : 1][s[i]]);
      ++i;  // the pair is consumed, with or without an entry
    } else {
      AppendPiece(tail, kPieces.alone[s[i]]);
    }
    // Anything else gives nothing: controls, LF, space, quote, comma, 0x7F,
    // 0x80-0xA5, the long-vowel mark 0xB0, a lone mark, 0xE0-0xFF.

    if (s[i] == ',') AppendPiece(tail, kSeparator);
  }
  tail.bytes[tail.length] = '\0';
}

std::size_t TrimLeadingBlanks(RomajiTail& tail) {
  std::size_t length = std::strlen(tail.bytes);
  if (length > 0 && tail.bytes[0] == '"') tail.bytes[0] = ' ';

  const auto* s = reinterpret_cast<const unsigned char*>(tail.bytes);
  std::size_t i = 0;
  while (i < length) {
    if (s[i] == 0x81 && i + 1 < length && s[i + 1] == 0x40) {
      i += 2;  // a leading full-width space
    } else if (s[i] == ' ') {
      i += 1;  // a leading half-width space
    } else {
      break;
    }
  }
  // What is left is copied whole, within the trim's work buffer.
  std::size_t out = length - i;
  if (out > format::kTrimBufferCapacity - 1) {
    out = format::kTrimBufferCapacity - 1;
    tail.overflowed = true;
  }
  std::memmove(tail.bytes, tail.bytes + i, out);
  tail.bytes[out] = '\0';
  tail.length = out;
  return out;
}

}  // namespace novark::converter
