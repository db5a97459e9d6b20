// Seams between the words of a name, from its kanji.
#include "address/word_joins.h"

#include <algorithm>
#include <utility>

#include "address/romanized_address.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"

namespace novark::address {
namespace {

constexpr unsigned char kU = 0xB3;  // ｳ
constexpr unsigned char kO = 0xB5;  // ｵ

// A byte that never starts a kanji's reading: the marks, the small kana, ｯ,
// ﾝ and the long-vowel mark.
bool Continues(unsigned char b) {
  return b == 0xDE || b == 0xDF || (b >= 0xA7 && b <= 0xB0) || b == 0xDD;
}

bool StartsAUnit(std::string_view kana, std::size_t at) {
  return at < kana.size() && !Continues(static_cast<unsigned char>(kana[at]));
}

// Byte offsets where a kanji's reading may start.
std::vector<std::size_t> UnitStarts(std::string_view kana) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < kana.size(); ++i) {
    if (!Continues(static_cast<unsigned char>(kana[i]))) starts.push_back(i);
  }
  return starts;
}

// Kana and kanji that join two words and read ﾉ or ﾂ.
const std::vector<std::pair<std::string, std::string>>& Joiners() {
  static const std::vector<std::pair<std::string, std::string>> joiners = [] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [kanji, kana] :
         {std::pair{"の", "ﾉ"}, {"ノ", "ﾉ"}, {"之", "ﾉ"}, {"乃", "ﾉ"}, {"ツ", "ﾂ"}}) {
      out.emplace_back(sjis::FromUtf8(kanji), sjis::FromUtf8(kana));
    }
    return out;
  }();
  return joiners;
}

// Kanji that begin a word with ｵ or ｳ, and those readings of them. A reading
// of one kana (尾 ｵ, 小 ｵ) is listed only where the kanji is rarely the end of
// a longer reading.
const std::vector<std::pair<std::string, std::vector<std::string>>>& VowelKanji() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> table = [] {
    // clang-format off
    const std::pair<const char*, std::vector<const char*>> utf8[] = {
        {"岡", {"ｵｶ"}},   {"尾", {"ｵ"}},    {"大", {"ｵｵ"}},   {"奥", {"ｵｸ"}},   {"沖", {"ｵｷ"}},
        {"興", {"ｵｷ"}},   {"荻", {"ｵｷﾞ"}},  {"織", {"ｵﾘ"}},   {"折", {"ｵﾘ"}},   {"落", {"ｵﾁ"}},
        {"音", {"ｵﾄ"}},   {"乙", {"ｵﾄ"}},   {"表", {"ｵﾓﾃ"}},  {"押", {"ｵｼ"}},   {"忍", {"ｵｼ"}},
        {"長", {"ｵｻ"}},   {"追", {"ｵｲ"}},   {"老", {"ｵｲ"}},   {"生", {"ｵｲ"}},   {"王", {"ｵｳ"}},
        {"小", {"ｵ"}},    {"鬼", {"ｵﾆ"}},   {"斧", {"ｵﾉ"}},   {"帯", {"ｵﾋﾞ"}},  {"恩", {"ｵﾝ"}},
        {"御", {"ｵﾝ"}},
        {"内", {"ｳﾁ"}},   {"打", {"ｳﾁ"}},   {"上", {"ｳｴ", "ｳﾜ"}}, {"植", {"ｳｴ"}}, {"浦", {"ｳﾗ"}},
        {"裏", {"ｳﾗ"}},   {"海", {"ｳﾐ"}},   {"梅", {"ｳﾒ"}},   {"牛", {"ｳｼ"}},   {"後", {"ｳｼﾛ"}},
        {"氏", {"ｳｼﾞ"}},  {"臼", {"ｳｽ"}},   {"薄", {"ｳｽ"}},   {"歌", {"ｳﾀ"}},   {"唄", {"ｳﾀ"}},
        {"魚", {"ｳｵ"}},   {"受", {"ｳｹ"}},   {"浮", {"ｳｷ"}},   {"瓜", {"ｳﾘ"}},   {"漆", {"ｳﾙｼ"}},
        {"潤", {"ｳﾙ"}},   {"姥", {"ｳﾊﾞ"}},  {"産", {"ｳﾌﾞ"}},  {"兎", {"ｳｻｷﾞ"}}};
    // clang-format on
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& [kanji, readings] : utf8) {
      std::vector<std::string> kana;
      for (const char* reading : readings) kana.push_back(sjis::FromUtf8(reading));
      out.emplace_back(sjis::FromUtf8(kanji), std::move(kana));
    }
    return out;
  }();
  return table;
}

// Two kanji that make one word although the second may begin a word with the
// vowel: the first ends in a long vowel of its own and the second reads one
// kana (河内 ｺｳﾁ is 河 ｺｳ and 内 ﾁ, 相馬 ｿｳﾏ, 東海 ﾄｳﾐ, 青梅 ｵｳﾒ), or the two
// are read as one (錦織 ﾆｼｺｵﾘ Nishikori).
bool OneWord(std::string_view first, std::string_view second) {
  static const std::vector<std::string> pairs = [] {
    std::vector<std::string> out;
    for (const char* pair :
         {"河内", "川内", "相馬", "合馬", "東海", "青海", "神海", "任海", "青梅", "錦織"}) {
      out.push_back(sjis::FromUtf8(pair));
    }
    return out;
  }();
  for (const std::string& pair : pairs) {
    if (pair.size() == first.size() + second.size() && pair.starts_with(first) &&
        pair.ends_with(second)) {
      return true;
    }
  }
  return false;
}

const std::vector<std::string>* VowelReadings(std::string_view kanji) {
  // VowelKanji's places by the kanji's two bytes, sorted: asked of nearly
  // every kanji of every town.
  static const std::vector<std::pair<unsigned, std::size_t>> places = [] {
    std::vector<std::pair<unsigned, std::size_t>> out;
    for (std::size_t i = 0; i < VowelKanji().size(); ++i) {
      out.emplace_back(DoubleByteCode(VowelKanji()[i].first), i);
    }
    std::sort(out.begin(), out.end());
    return out;
  }();
  const unsigned code = DoubleByteCode(kanji);
  const auto found =
      std::lower_bound(places.begin(), places.end(), std::pair{code, std::size_t{0}});
  if (code == 0 || found == places.end() || found->first != code) return nullptr;
  return &VowelKanji()[found->second].second;
}

const std::string& Big() {
  static const std::string big = sjis::FromUtf8("大");
  return big;
}

// Whether Hepburn would merge the vowel at `at` into the syllable before it.
bool MergesAt(std::string_view kana, std::size_t at) {
  if (at == 0 || at >= kana.size()) return false;
  const auto b = static_cast<unsigned char>(kana[at]);
  if (b != kU && b != kO) return false;
  if (at + 1 < kana.size() && (static_cast<unsigned char>(kana[at + 1]) == 0xDE ||
                               (static_cast<unsigned char>(kana[at + 1]) >= 0xA7 &&
                                static_cast<unsigned char>(kana[at + 1]) <= 0xAE))) {
    return false;  // ｳﾞ, ｳｨ: no plain vowel
  }
  const std::string before = HepburnKana(kana.substr(0, at));
  if (before.empty()) return false;
  const auto last = static_cast<unsigned char>(kana[at - 1]);
  if (last == 0xB0 || last == 0xDD || last == 0xAF) return false;  // ｰ, ﾝ, ｯ
  const char vowel = before.back();
  return vowel == 'o' || (vowel == 'u' && b == kU);
}

}  // namespace

std::vector<std::size_t> WordSeams(std::string_view kanji, std::string_view kana) {
  std::vector<std::size_t> seams;
  const std::vector<std::string_view> chars = SjisCharacters(kanji);
  const std::size_t n = chars.size();
  if (n < 2) return seams;
  const std::vector<std::size_t> starts = UnitStarts(kana);
  // Reading units before the byte offset `at`.
  auto units_before = [&](std::size_t at) {
    return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), at) -
                                    starts.begin());
  };
  // The seams found so far belong to kanji in their order: a seam of kanji
  // `i` stands after the reading of the kanji of the seam before it.
  std::size_t last_kanji = 0;
  std::size_t last_end = 0;
  for (std::size_t at : starts) {
    if (!MergesAt(kana, at) || at < last_end) continue;
    const std::size_t before = units_before(at);
    const std::size_t after = starts.size() - before;
    for (std::size_t i = last_kanji + 1; i < n; ++i) {
      // 1. A joiner between two characters, its reading right before `at`.
      bool seam = false;
      std::size_t end = at;
      if (i + 1 < n) {
        const unsigned code = DoubleByteCode(chars[i]);
        for (const auto& [joiner, reading] : Joiners()) {
          if (code == DoubleByteCode(joiner) && at >= reading.size() &&
              kana.substr(at - reading.size(), reading.size()) == reading && before >= i + 1 &&
              after >= n - i - 1) {
            seam = true;
          }
        }
      }
      // 2. A kanji that begins a word with the vowel, its reading at `at`;
      // every kanji before it and after it one to three kana of the reading;
      // not inside the ｵｵ of 大.
      const std::vector<std::string>* readings = VowelReadings(chars[i]);
      if (!seam && readings && !OneWord(chars[i - 1], chars[i]) &&
          !(chars[i - 1] == Big() && static_cast<unsigned char>(kana[at - 1]) == kO &&
            static_cast<unsigned char>(kana[at]) == kO)) {
        for (const std::string& reading : *readings) {
          if (seam || kana.substr(at, reading.size()) != reading) continue;
          end = at + reading.size();
          const bool whole_kana = end == kana.size() || StartsAUnit(kana, end);
          const std::size_t units_after = starts.size() - units_before(end);
          const bool fits_before = before >= i && before <= 3 * i;
          const bool fits_after = i + 1 == n
                                      ? end == kana.size()
                                      : units_after >= n - i - 1 && units_after <= 3 * (n - i - 1);
          seam = whole_kana && fits_before && fits_after;
        }
      }
      if (seam) {
        seams.push_back(at);
        last_kanji = i;
        last_end = end;
        break;
      }
    }
  }
  return seams;
}

std::string RomanizeWord(std::string_view kanji, std::string_view kana) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t seam : WordSeams(kanji, kana)) {
    out += HepburnKana(kana.substr(from, seam - from));
    from = seam;
  }
  return out + HepburnKana(kana.substr(from));
}

}  // namespace novark::address
