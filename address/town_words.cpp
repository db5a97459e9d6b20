// A town's name as words: the kanji cut into pieces, each matched to its
// stretch of the reading, each spelled as what it is.
#include "address/town_words.h"

#include <cctype>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "address/foreign_words.h"
#include "address/romanized_address.h"
#include "address/town_numbers.h"
#include "address/word_joins.h"
#include "common/sjis.h"

namespace novark::address {
namespace {

using Chars = std::vector<std::string_view>;

std::string Sj(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

unsigned char Byte(std::string_view c, std::size_t i) {
  return i < c.size() ? static_cast<unsigned char>(c[i]) : 0;
}

bool IsFullDigit(std::string_view c) {
  return c.size() == 2 && Byte(c, 0) == 0x82 && Byte(c, 1) >= 0x4F && Byte(c, 1) <= 0x58;
}
bool IsFullLatin(std::string_view c) {
  return c.size() == 2 && Byte(c, 0) == 0x82 &&
         ((Byte(c, 1) >= 0x60 && Byte(c, 1) <= 0x79) || (Byte(c, 1) >= 0x81 && Byte(c, 1) <= 0x9A));
}
bool IsKatakana(std::string_view c) {
  return c.size() == 2 &&
         ((Byte(c, 0) == 0x83 && Byte(c, 1) >= 0x40 && Byte(c, 1) <= 0x96 && Byte(c, 1) != 0x7F) ||
          (Byte(c, 0) == 0x81 && Byte(c, 1) == 0x5B));  // ー
}
bool Is(std::string_view c, unsigned char lead, unsigned char trail) {
  return c.size() == 2 && Byte(c, 0) == lead && Byte(c, 1) == trail;
}
bool IsSeparator(std::string_view c) {
  return Is(c, 0x81, 0x41) || Is(c, 0x81, 0x45);  // 、 ・
}
bool IsRange(std::string_view c) {
  return Is(c, 0x81, 0x60);  // ～
}
bool IsMinus(std::string_view c) {
  return Is(c, 0x81, 0x7C);  // －
}

// A full-width digit or Latin letter as ASCII.
char Ascii(std::string_view c) {
  const unsigned char b = Byte(c, 1);
  if (IsFullDigit(c)) return static_cast<char>('0' + (b - 0x4F));
  if (b >= 0x60 && b <= 0x79) return static_cast<char>('A' + (b - 0x60));
  return static_cast<char>('a' + (b - 0x81));
}

std::string Capitalized(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string Joined(const Chars& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < chars.size(); ++i) out += chars[i];
  return out;
}

// Reading units: where a kanji's reading may start (not before a voicing
// mark, a small kana, ｯ, ﾝ or ｰ), and the end.
bool StartsUnit(std::string_view kana, std::size_t at) {
  if (at >= kana.size()) return at == kana.size();
  const unsigned char b = static_cast<unsigned char>(kana[at]);
  return !(b == 0xDE || b == 0xDF || (b >= 0xA7 && b <= 0xB0) || b == 0xDD);
}
std::size_t Units(std::string_view kana) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < kana.size(); ++i) n += StartsUnit(kana, i) ? 1 : 0;
  return n;
}

// --- Pieces of the kanji ----------------------------------------------------

enum class Kind { kWord, kKatakana, kLatin, kNumber, kUnit, kDai, kRange, kMinus, kSeparator };

struct Piece {
  explicit Piece(Kind k, std::string written = {}, std::string ascii = {})
      : kind(k), kanji(std::move(written)), text(std::move(ascii)) {}
  Kind kind;
  std::string kanji;                     // Shift-JIS
  std::string text;                      // kNumber: the digits; kLatin: the letters (ASCII)
  std::vector<const NumberUnit*> units;  // kUnit: the readings it may have
  std::size_t from = 0, to = 0;          // its stretch of the reading, once matched
};

// Digit runs of the reading that stand for numbers (not those inside Latin
// letters, as SS30), in order.
std::vector<std::string> ReadingNumbers(std::string_view kana) {
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < kana.size();) {
    if (!std::isdigit(static_cast<unsigned char>(kana[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < kana.size() && std::isdigit(static_cast<unsigned char>(kana[end]))) ++end;
    const bool in_letters = i > 0 && std::isalpha(static_cast<unsigned char>(kana[i - 1]));
    if (!in_letters) numbers.emplace_back(kana.substr(i, end - i));
    i = end;
  }
  return numbers;
}

long ValueOf(std::string_view digits) {
  long value = 0;
  for (char c : digits) value = value * 10 + (c - '0') % 10;
  return digits.size() > 9 ? -1 : value;
}

// A run of full-width digits or kanji numerals in the kanji.
struct NumeralRun {
  std::size_t from, to;  // characters
  long value;
  std::string written;  // the digits, for full-width digits; "" for kanji numerals
};

std::vector<NumeralRun> NumeralRuns(const Chars& chars) {
  std::vector<NumeralRun> runs;
  for (std::size_t i = 0; i < chars.size();) {
    if (IsFullLatin(chars[i])) {  // SS30: the digits belong to the letters
      while (i < chars.size() && (IsFullLatin(chars[i]) || IsFullDigit(chars[i]))) ++i;
      continue;
    }
    const bool digit = IsFullDigit(chars[i]);
    if (!digit && NumeralDigit(chars[i]) < 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    std::string written;
    while (end < chars.size() &&
           (digit ? IsFullDigit(chars[end])
                  : !IsFullDigit(chars[end]) && NumeralDigit(chars[end]) >= 0)) {
      if (digit) written += Ascii(chars[end]);
      ++end;
    }
    runs.push_back(
        {i, end, digit ? ValueOf(written) : NumeralValue({chars.begin() + i, chars.begin() + end}),
         written});
    i = end;
  }
  return runs;
}

// The ways to pair the numbers of the reading, in order, with runs of the
// kanji of the same value (八軒八条東 ﾊﾁｹﾝ8ｼﾞｮｳﾋｶﾞｼ: the 8 may be either 八):
// for each run the index of its number, or -1; at most a few.
void Pairings(const std::vector<NumeralRun>& runs, const std::vector<std::string>& numbers,
              std::size_t run, std::size_t number, std::vector<int>& pairing,
              std::vector<std::vector<int>>& out) {
  if (out.size() >= 16) return;
  if (number == numbers.size()) {
    std::vector<int> full = pairing;
    full.resize(runs.size(), -1);
    out.push_back(std::move(full));
    return;
  }
  for (std::size_t r = run; r < runs.size(); ++r) {
    const NumeralRun& candidate = runs[r];
    const bool same = ValueOf(numbers[number]) == candidate.value &&
                      (candidate.written.empty() || candidate.written == numbers[number]);
    if (!same) continue;
    pairing.resize(run);
    pairing.resize(r, -1);
    pairing.push_back(static_cast<int>(number));
    Pairings(runs, numbers, r + 1, number + 1, pairing, out);
  }
}

// The pieces of `chars`, the numeral runs paired with the reading's numbers
// as `pairing` says.
std::vector<Piece> Pieces(const Chars& chars, std::string_view kana,
                          const std::vector<NumeralRun>& runs, const std::vector<int>& pairing) {
  const std::vector<std::string> numbers = ReadingNumbers(kana);
  std::vector<Piece> pieces;
  auto word = [&]() -> Piece& {
    if (pieces.empty() || pieces.back().kind != Kind::kWord) pieces.emplace_back(Kind::kWord);
    return pieces.back();
  };
  for (std::size_t i = 0; i < chars.size();) {
    const std::string_view c = chars[i];
    if (IsFullLatin(c)) {
      Piece latin(Kind::kLatin);
      while (i < chars.size() && (IsFullLatin(chars[i]) || IsFullDigit(chars[i]))) {
        latin.kanji += chars[i];
        latin.text += Ascii(chars[i]);
        ++i;
      }
      pieces.push_back(std::move(latin));
      continue;
    }
    std::size_t run = 0;
    while (run < runs.size() && runs[run].from != i) ++run;
    if (run < runs.size()) {
      const std::size_t end = runs[run].to;
      const int number = pairing[run];
      if (number < 0) {
        // A number the reading spells out (８丁目 ﾊｯﾁｮｳﾒ) is part of its word.
        for (; i < end; ++i) word().kanji += chars[i];
        continue;
      }
      // 第 right before the number is a word of its own.
      static const std::string kDaiKanji = Sj("第");
      if (!pieces.empty() && pieces.back().kind == Kind::kWord &&
          pieces.back().kanji.ends_with(kDaiKanji)) {
        pieces.back().kanji.resize(pieces.back().kanji.size() - kDaiKanji.size());
        if (pieces.back().kanji.empty()) pieces.pop_back();
        pieces.emplace_back(Kind::kDai, kDaiKanji);
      }
      pieces.emplace_back(Kind::kNumber, Joined(chars, i, end),
                          numbers[static_cast<std::size_t>(number)]);
      i = end;
      // The unit after it, the longest that stands there.
      Piece unit(Kind::kUnit);
      for (const NumberUnit& u : NumberUnits()) {
        const std::string after = Joined(chars, i, chars.size());
        if (!after.starts_with(u.kanji)) continue;
        if (!unit.kanji.empty() && unit.kanji != u.kanji) continue;  // a shorter one
        unit.kanji = u.kanji;
        unit.units.push_back(&u);
      }
      if (!unit.kanji.empty()) {
        i += SjisCharacters(unit.kanji).size();
        pieces.push_back(std::move(unit));
      }
      continue;
    }
    if (IsKatakana(c)) {
      std::size_t end = i;
      while (end < chars.size() && IsKatakana(chars[end])) ++end;
      if (end - i >= 2) {
        pieces.emplace_back(Kind::kKatakana, Joined(chars, i, end));
      } else {
        word().kanji += c;
      }
      i = end;
      continue;
    }
    if (IsSeparator(c) || IsRange(c) || IsMinus(c)) {
      pieces.emplace_back(IsSeparator(c) ? Kind::kSeparator
                          : IsRange(c)   ? Kind::kRange
                                         : Kind::kMinus,
                          std::string(c));
      ++i;
      continue;
    }
    word().kanji += c;
    ++i;
  }
  return pieces;
}

// --- Matching the pieces to the reading --------------------------------------

// Matches the pieces to the reading from the left, each flexible piece tried
// from its shortest stretch; gives up after a fixed number of steps, so that
// no crafted line can make it search for long.
class Matcher {
 public:
  Matcher(std::vector<Piece>& pieces, std::string_view kana) : pieces_(pieces), kana_(kana) {}
  bool Match() { return From(0, 0); }

 private:
  bool Anchored(std::size_t i) const {
    return i >= pieces_.size() ||
           (pieces_[i].kind != Kind::kWord && pieces_[i].kind != Kind::kLatin);
  }
  bool Take(std::size_t i, std::size_t from, std::size_t to) {
    pieces_[i].from = from;
    pieces_[i].to = to;
    return From(i + 1, to);
  }
  bool Literal(std::size_t i, std::size_t at, std::string_view text) {
    return kana_.substr(at).starts_with(text) && Take(i, at, at + text.size());
  }

  bool From(std::size_t i, std::size_t at) {
    if (++steps_ > kMostSteps) return false;
    if (i == pieces_.size()) return at == kana_.size();
    const Piece& piece = pieces_[i];
    switch (piece.kind) {
      case Kind::kWord:
        // At least one kana, tried from the shortest.
        for (std::size_t end = at + 1; end <= kana_.size(); ++end) {
          if (StartsUnit(kana_, end) && Take(i, at, end)) return true;
        }
        return false;
      case Kind::kKatakana: {
        std::string half;
        for (std::string_view c : SjisCharacters(piece.kanji)) half += HalfWidthKana(c);
        return Literal(i, at, half);
      }
      case Kind::kLatin: {
        std::vector<std::size_t> ends;
        // The letters as they are, in either case.
        if (at + piece.text.size() <= kana_.size()) {
          bool same = true;
          for (std::size_t k = 0; k < piece.text.size(); ++k) {
            same = same && std::toupper(static_cast<unsigned char>(kana_[at + k])) ==
                               std::toupper(static_cast<unsigned char>(piece.text[k]));
          }
          if (same) ends.push_back(at + piece.text.size());
        }
        LetterReadingEnds(piece.text, kana_, at, ends);
        for (std::size_t end : ends) {
          if (end > at && Take(i, at, end)) return true;
        }
        // Between two anchored pieces any reading is the letters'.
        if ((i == 0 || Anchored(i - 1)) && Anchored(i + 1)) {
          for (std::size_t end = at + 1; end <= kana_.size(); ++end) {
            if (StartsUnit(kana_, end) && Take(i, at, end)) return true;
          }
        }
        return false;
      }
      case Kind::kNumber:
        return Literal(i, at, piece.text);
      case Kind::kUnit:
        for (const NumberUnit* unit : piece.units) {
          if (Literal(i, at, unit->kana)) return true;
        }
        return false;
      case Kind::kDai: {
        static const std::string kDaiKana = Sj("ﾀﾞｲ");
        return Literal(i, at, kDaiKana);
      }
      case Kind::kRange:
      case Kind::kMinus:
        return Literal(i, at, "-");
      case Kind::kSeparator: {
        static const std::string kComma = "\xA4";   // ､
        static const std::string kMiddle = "\xA5";  // ･
        return Literal(i, at, piece.kanji == Sj("、") ? kComma : kMiddle);
      }
    }
    return false;
  }

  static constexpr long kMostSteps = 20000;  // a real name takes a few dozen
  std::vector<Piece>& pieces_;
  std::string_view kana_;
  long steps_ = 0;
};

// --- Words of a kanji name --------------------------------------------------

std::vector<std::string> NameWords(std::string_view kanji, std::string_view kana, bool building);

// Whether `first` ends in a stretch of at least two reading units that
// `second` begins or ends with.
template <typename Count>
bool SharesEnd(std::string_view first, std::string_view second, Count units) {
  for (std::size_t k = 1; k <= first.size() && k <= second.size(); ++k) {
    const std::string_view tail = first.substr(first.size() - k);
    if (units(tail) < 2) continue;
    if (second.starts_with(tail) || second.ends_with(tail)) return true;
  }
  return false;
}

// A building's district before the building's own name: the name splits
// where the first half ends in a name that the second begins or ends with
// (赤坂|赤坂, 西新宿|新宿野村, 丸の内|新丸の内, 三田|住友不動産東京三田), the
// reading alike.
std::optional<std::pair<std::size_t, std::size_t>> DistrictSplit(const Chars& chars,
                                                                 std::string_view kana) {
  const std::size_t n = chars.size();
  auto unit_count = [](std::string_view text) {
    return StartsUnit(text, 0) ? Units(text) : 0;  // a tail must start a unit
  };
  for (std::size_t a = 2; a + 2 <= n; ++a) {
    const std::string second = Joined(chars, a, n);
    bool shared = false;
    for (std::size_t k = 2; k <= a && !shared; ++k) {
      const std::string tail = Joined(chars, a - k, a);
      shared = second.starts_with(tail) || second.ends_with(tail);
    }
    if (!shared) continue;
    for (std::size_t c = 1; c < kana.size(); ++c) {
      if (!StartsUnit(kana, c) || Units(kana.substr(0, c)) < a || Units(kana.substr(c)) < n - a) {
        continue;
      }
      if (SharesEnd(kana.substr(0, c), kana.substr(c), unit_count)) return std::pair{a, c};
    }
  }
  return std::nullopt;
}

// A former 町, 村 or 区 at the head of the name: where its name ends, in the
// kanji and in the reading.
std::optional<std::pair<std::size_t, std::size_t>> FormerUnitSplit(const Chars& chars,
                                                                   std::string_view kana) {
  static const struct {
    std::string kanji;
    std::vector<std::string> readings;
  } kUnits[] = {
      {Sj("町"), {Sj("ﾁｮｳ"), Sj("ﾏﾁ")}}, {Sj("村"), {Sj("ﾑﾗ"), Sj("ｿﾝ")}}, {Sj("区"), {Sj("ｸ")}}};
  static const std::vector<std::string> kSingles = [] {
    std::vector<std::string> out;
    for (const char* c :
         {"東", "西", "南", "北", "中", "上", "下", "甲", "乙", "丙", "丁", "戊", "己", "庚"}) {
      out.push_back(Sj(c));
    }
    return out;
  }();
  static const std::string kMe = Sj("目");
  static const std::string kUchi = Sj("内");
  static const std::string kKaku = Sj("画");
  static const std::string kJoiners[] = {Sj("ノ"), Sj("の"), Sj("之"),
                                         Sj("ケ"), Sj("ヶ"), Sj("が")};
  const std::size_t n = chars.size();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    for (const auto& unit : kUnits) {
      if (chars[i] != unit.kanji) continue;
      const std::size_t rest = n - i - 1;
      // 町目 and 町内 are units, 区画 a word, 村ノ内 one name; in 鹿町町 the
      // second 町 is the unit.
      if (chars[i + 1] == kMe || chars[i + 1] == kUchi || chars[i + 1] == kKaku) continue;
      bool joined = false;
      for (const std::string& joiner : kJoiners) joined = joined || chars[i + 1] == joiner;
      if (joined) continue;
      bool doubled = false;
      for (const auto& other : kUnits) doubled = doubled || chars[i + 1] == other.kanji;
      if (doubled) continue;
      if (NumeralDigit(chars[i - 1]) >= 0) continue;  // 三町目, 十二町
      bool single = false;
      for (const std::string& s : kSingles) single = single || chars[i + 1] == s;
      if (rest < 2 && !single) continue;
      // The reading of the head holds a unit's reading for each unit kanji
      // in it (鹿町町 ｼｶﾏﾁﾁｮｳ), and ends in one.
      std::size_t unit_kanji = 0;
      for (std::size_t k = 0; k <= i; ++k) unit_kanji += chars[k] == unit.kanji ? 1 : 0;
      for (std::size_t c = 1; c < kana.size(); ++c) {
        if (!StartsUnit(kana, c)) continue;
        bool ends_in_unit = false;
        std::size_t unit_readings = 0;
        for (const std::string& reading : unit.readings) {
          ends_in_unit = ends_in_unit || kana.substr(0, c).ends_with(reading);
          for (std::size_t at = kana.find(reading); at != std::string_view::npos && at < c;
               at = kana.find(reading, at + 1)) {
            unit_readings += at + reading.size() <= c ? 1 : 0;
          }
        }
        if (ends_in_unit && unit_readings >= unit_kanji && Units(kana.substr(0, c)) >= i + 1 &&
            Units(kana.substr(c)) >= rest) {
          return std::pair{i + 1, c};
        }
      }
    }
  }
  return std::nullopt;
}

// A kanji numeral before 丁目 or 町目 read as its number: the kanji and
// reading offsets of the numeral and of what follows the unit.
struct ChomeAt {
  std::size_t numeral_from, unit_end;  // characters
  std::size_t reading_from, reading_end;
  long value;
};
std::optional<ChomeAt> ChomeNumeral(const Chars& chars, std::string_view kana) {
  static const std::string kChome = Sj("丁目");
  static const std::string kChome2 = Sj("町目");
  static const std::string kChomeKana = Sj("ﾁｮｳﾒ");
  const std::size_t n = chars.size();
  for (std::size_t j = 0; j < n; ++j) {
    if (NumeralDigit(chars[j]) < 0 || (j > 0 && NumeralDigit(chars[j - 1]) >= 0)) continue;
    std::size_t end = j;
    while (end < n && NumeralDigit(chars[end]) >= 0) ++end;
    const std::string unit = Joined(chars, end, end + 2);
    if (end + 2 > n || (unit != kChome && unit != kChome2)) continue;
    const long value = NumeralValue({chars.begin() + j, chars.begin() + end});
    for (std::size_t at = kana.find(kChomeKana); at != std::string_view::npos;
         at = kana.find(kChomeKana, at + 1)) {
      for (const std::string& reading : NumberReadings(value)) {
        if (at < reading.size() || kana.substr(at - reading.size(), reading.size()) != reading) {
          continue;
        }
        const std::size_t from = at - reading.size();
        if (Units(kana.substr(0, from)) < j || (j > 0) != (from > 0)) continue;
        const std::size_t reading_end = at + kChomeKana.size();
        if ((end + 2 < n) != (reading_end < kana.size())) continue;
        return ChomeAt{j, end + 2, from, reading_end, value};
      }
    }
  }
  return std::nullopt;
}

std::vector<std::string> NameWords(std::string_view kanji, std::string_view kana, bool building) {
  const Chars chars = SjisCharacters(kanji);
  auto two = [&](std::size_t a, std::size_t c) {
    std::vector<std::string> words = NameWords(Joined(chars, 0, a), kana.substr(0, c), false);
    for (std::string& w : NameWords(Joined(chars, a, chars.size()), kana.substr(c), false)) {
      words.push_back(std::move(w));
    }
    return words;
  };
  if (building) {
    if (auto split = DistrictSplit(chars, kana)) return two(split->first, split->second);
  }
  if (auto split = FormerUnitSplit(chars, kana)) return two(split->first, split->second);
  if (auto chome = ChomeNumeral(chars, kana)) {
    std::vector<std::string> words;
    if (chome->numeral_from > 0) {
      words = NameWords(Joined(chars, 0, chome->numeral_from), kana.substr(0, chome->reading_from),
                        false);
    }
    words.push_back(std::to_string(chome->value) + "-chome");
    if (chome->unit_end < chars.size()) {
      for (std::string& w : NameWords(Joined(chars, chome->unit_end, chars.size()),
                                      kana.substr(chome->reading_end), false)) {
        words.push_back(std::move(w));
      }
    }
    return words;
  }
  if (kana.empty()) return {};
  // 丁目 after a name that is no number: "Kamikitaman-chome".
  static const std::string kChome = Sj("丁目");
  static const std::string kChomeKana = Sj("ﾁｮｳﾒ");
  if (chars.size() > 2 && kanji.ends_with(kChome) && kana.size() > kChomeKana.size() &&
      kana.ends_with(kChomeKana)) {
    const std::string_view name = kana.substr(0, kana.size() - kChomeKana.size());
    return {Capitalized(RomanizeWord(kanji.substr(0, kanji.size() - kChome.size()), name)) +
            "-chome"};
  }
  return {Capitalized(RomanizeWord(kanji, kana))};
}

// The whole reading as one word, its digits apart: what is written where the
// pieces cannot be matched.
std::string WholeReading(std::string_view kana) {
  std::string out;
  std::string run;
  bool digits = false;
  auto flush = [&] {
    if (run.empty()) return;
    if (!out.empty()) out += ' ';
    out += digits ? run : Capitalized(HepburnKana(run));
    run.clear();
  };
  for (char c : kana) {
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (digit != digits) flush();
    digits = digit;
    run += c;
  }
  flush();
  return out;
}

}  // namespace

namespace {

// RomanizeTown's work, done every time.
std::string RomanizeTownAnew(std::string_view kanji, std::string_view kana, bool building) {
  if (kana.empty()) return "";
  const Chars chars = SjisCharacters(kanji);
  const std::vector<NumeralRun> runs = NumeralRuns(chars);
  std::vector<std::vector<int>> pairings;
  std::vector<int> pairing;
  Pairings(runs, ReadingNumbers(kana), 0, 0, pairing, pairings);
  std::optional<std::vector<Piece>> pieces;
  for (const std::vector<int>& p : pairings) {
    pieces = Pieces(chars, kana, runs, p);
    if (Matcher(*pieces, kana).Match()) break;
    pieces.reset();
  }
  if (!pieces) return WholeReading(kana);

  // A katakana run with no loanword of the table is part of its word.
  std::vector<Piece> merged;
  for (Piece& piece : *pieces) {
    const bool japanese = piece.kind == Kind::kKatakana && !LoanwordWords(piece.kanji);
    if (japanese) piece.kind = Kind::kWord;
    if (piece.kind == Kind::kWord && !merged.empty() && merged.back().kind == Kind::kWord) {
      merged.back().kanji += piece.kanji;
      merged.back().to = piece.to;
    } else {
      merged.push_back(std::move(piece));
    }
  }

  static const std::string kTo = Sj("棟");
  std::vector<std::string> words;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const Piece& piece = merged[i];
    const std::string_view reading = kana.substr(piece.from, piece.to - piece.from);
    switch (piece.kind) {
      case Kind::kWord:
        // A lettered wing of a building: Ａ棟 "A-to".
        if (piece.kanji == kTo && i > 0 && merged[i - 1].kind == Kind::kLatin) {
          words.back() += "-to";
          break;
        }
        for (std::string& w : NameWords(piece.kanji, reading, building))
          words.push_back(std::move(w));
        break;
      case Kind::kKatakana: {
        std::optional<std::vector<std::string>> loanwords = LoanwordWords(piece.kanji);
        for (std::string& w : *loanwords) words.push_back(std::move(w));
        break;
      }
      case Kind::kLatin:
        words.push_back(piece.text);
        break;
      case Kind::kNumber: {
        std::string number = piece.text;
        if (i + 1 < merged.size() && merged[i + 1].kind == Kind::kUnit) {
          const Piece& unit = merged[i + 1];
          const std::string_view unit_reading = kana.substr(unit.from, unit.to - unit.from);
          for (const NumberUnit* u : unit.units) {
            if (u->kana == unit_reading) {
              number += std::string("-") + u->romaji;
              break;
            }
          }
          ++i;
        }
        // ８２４０－１: one number.
        if (!words.empty() && i >= 1 && merged[i - 1].kind == Kind::kMinus) {
          words.back() += number;
        } else {
          words.push_back(number);
        }
        break;
      }
      case Kind::kUnit:  // a unit without a number before it cannot be made
        break;
      case Kind::kDai:
        words.push_back("Dai");
        break;
      case Kind::kMinus:
        if (!words.empty()) words.back() += "-";
        break;
      case Kind::kRange:
        words.push_back("-");
        break;
      case Kind::kSeparator:
        break;
    }
  }
  std::string out;
  for (const std::string& w : words) {
    if (w.empty()) continue;
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

}  // namespace

// Remembered: one town name stands in many places (本町, 中央, 栄町), and a
// batch romanizes many of them over and over. Per thread, so callers share
// nothing; forgotten all at once when it holds many, so memory stays
// bounded whatever the input.
std::string RomanizeTown(std::string_view kanji, std::string_view kana, bool building) {
  thread_local std::unordered_map<std::string, std::string> known;
  constexpr std::size_t kMostKept = 16384;
  std::string key;
  key.reserve(kanji.size() + kana.size() + 2);
  key.append(kanji).append(1, '\n').append(kana).append(1, building ? '1' : '0');
  if (auto it = known.find(key); it != known.end()) return it->second;
  if (known.size() >= kMostKept) known.clear();
  return known.emplace(std::move(key), RomanizeTownAnew(kanji, kana, building)).first->second;
}

std::string FloorOfNote(std::string_view note) {
  static const std::string kOpen = Sj("（");
  static const std::string kFloor = Sj("階）");
  if (!note.ends_with(kFloor)) return "";
  const std::size_t open = note.rfind(kOpen);
  if (open == std::string_view::npos) return "";
  std::string floor;
  for (std::string_view c : SjisCharacters(
           note.substr(open + kOpen.size(), note.size() - kFloor.size() - open - kOpen.size()))) {
    if (!IsFullDigit(c)) return "";
    floor += Ascii(c);
  }
  return floor.empty() ? "" : floor + "F";
}

}  // namespace novark::address
