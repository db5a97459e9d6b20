// Romaji typed the way people spell it, matched against the file's romaji.
//
// The file writes its readings in one fixed scheme: SI, TI, TU, ZI, FU; a
// small ya/yu/yo as YA/YU/YO after the full syllable (ｷｮ KIYO); a small tu
// as TU (ｯﾎﾟ TUPO); ﾝ always N; long vowels as the kana spell them (ﾄｳｷｮｳ
// TOUKIYOU, ｵｵ OO, ﾕｳ YUU) and nothing for the long mark ｰ. People type
// Hepburn (shinjuku, tokyo, sapporo, shimbashi) or the shortened spellings
// of signs and maps. A HepburnReading reads a typed term that way and
// answers whether a field value begins with it:
//   - SHI CHI TSU JI FU map to SI TI TU ZI FU, SH/CH/J before A, U, O to
//     SIY/TIY/ZIY (SHA SIYA, CHO TIYO, JU ZIYU), before E to SI/TI/ZI;
//     J and a ZU also match the file's DI and DU (ぢ, づ); HU reads FU and
//     F before another vowel FU (FA FUA, as ﾌｧ is written);
//   - a consonant + Y + A, U or O takes the syllable's I: KYO KIYO, RYU
//     RIYU, the Kunrei forms SYA, TYO, ZYU alike; after N the I may be
//     missing, since NYA is both ﾆｬ (NIYA) and ﾝﾔ (NYA);
//   - a doubled consonant other than NN, and T before CH, is TU + consonant
//     (SAPPORO SATUPORO, MATCHA MATUTIYA); M before B, P or M is N;
//   - after an O the value may hold one more U or O, after a U one more U
//     (TOKYO finds TOUKIYOUTO, OSAKA OOSAKA, RYUGASAKI RIYUUGASAKI); OH
//     before a consonant is a long O (OHNO, as passports spell it);
//   - a long mark after a vowel (ー, ｰ or ^, which the window and novark-cli
//     also write for a macron or circumflex: ō, û) lets the value hold that
//     vowel once more (A after A, E or I after E, I after I, U or O after O,
//     U after U) but does not ask for it, since the file drops ｰ (ｾﾝﾀｰ
//     SENTA);
//   - an apostrophe after N is left out (shin'osaka); a hyphen after a
//     letter matches the file's hyphen or nothing (higashi-osaka);
//   - full-width letters read as ASCII; letter case never matters; every
//     other byte must stand in the value as it is.
// What is spelled in the file's own scheme reads as itself (SINZIYUKU,
// hotukaidou, TIYODA). The test is a prefix test like the search's: the
// whole term, read this way, must be matched by the start of the value.
// Nothing is allocated; a term that could only match a value longer than a
// field copy holds matches nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "viewer/core/buffer_sizes.h"

namespace novark::viewer {

class HepburnReading {
 public:
  // Reads `typed` (Shift-JIS, at most kTermSize - 1 bytes are looked at).
  explicit HepburnReading(std::string_view typed);

  // True when the NUL-terminated `value` (of which at most
  // kFieldCopySize - 1 bytes are looked at) begins with the reading.
  bool IsPrefixOf(const char* value) const;

  // False when the reading is the typed term itself, compared byte for byte
  // with ASCII case folded: a value it matches, the plain compare matched.
  bool DiffersFromTyped() const { return differs_; }

  // True when the whole term reads as romaji: syllables in Hepburn or in the
  // file's own scheme, a syllabic N, a doubled consonant before its syllable
  // (never at the start of a word), long marks after a vowel, an apostrophe
  // after N, digits and punctuation between words ("(1jo-3"); the last
  // syllable may be cut short (shinj, sh).
  // zzz, kka, shh, qq or a lone x do not. Only such a term is worth a second
  // reading: anything else read this way would turn noise into hits.
  bool ReadsAsRomaji() const { return romaji_; }

 private:
  // One step of the reading: a byte of the value from a set of letters, or
  // one given byte; an optional step may also match nothing.
  struct Step {
    std::uint32_t letters;  // bit k: the letter 'A' + k, either case
    unsigned char byte;     // the byte, when letters is 0
    bool optional;
  };
  // A step matches one value byte; an optional one follows the step it
  // belongs to, at most two of them. A value match needs at most
  // kFieldCopySize - 1 plain steps, so a reading with more steps than this
  // can match nothing.
  static constexpr std::size_t kMaxSteps = 3 * kFieldCopySize;

  void Add(Step step);
  void Letters(std::uint32_t letters, bool optional = false);
  void Letter(char letter) { Letters(1u << (letter - 'A')); }
  void Byte(unsigned char byte, bool optional = false);
  // The I, and before A, U or O the Y, that SH, CH and J stand for; `next`
  // is the letter after them.
  void Glide(char next);
  // What the value may hold after `vowel`; `marked` when a long mark
  // followed it.
  void LongVowel(char vowel, bool marked);

  Step steps_[kMaxSteps];
  std::size_t count_ = 0;
  bool too_long_ = false;
  bool differs_ = false;
  bool romaji_ = false;
};

// The test behind HepburnReading::ReadsAsRomaji, on a term in half-width
// form (full-width letters already made ASCII); letter case does not matter.
bool ReadsAsRomajiSyllables(std::string_view term);

}  // namespace novark::viewer
