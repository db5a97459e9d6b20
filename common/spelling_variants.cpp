// Spelling variants folded by table, on Shift-JIS characters.
#include "common/spelling_variants.h"

#include <array>
#include <memory>

#include "common/full_width.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"

namespace novark::spelling {
namespace {

// Each group: the form written, then the forms folded to it. Old and simple
// forms of the kanji that place names are written with either way; a form
// that code page 932 lacks is passed over.
// clang-format off
constexpr std::string_view kGroups[] = {
    "ケヶヵがガ", "のノ之", "ツッ",
    "槙槇", "崎﨑嵜", "高髙", "辺邊邉", "沢澤", "斎齋", "斉齊", "万萬", "国國",
    "竜龍", "桜櫻", "滝瀧", "浜濱濵", "島嶋嶌", "峰峯", "栄榮", "恵惠", "徳德",
    "富冨", "渕淵", "条條", "広廣", "関關", "県縣", "区區", "会會", "学學",
    "台臺", "寿壽", "実實", "岳嶽", "蔵藏", "穂穗", "弥彌", "豊豐", "芦蘆",
    "桧檜", "館舘", "薮藪籔", "曽曾", "祢禰", "亀龜", "剣劍劔剱", "舎舍",
    "礼禮", "晋晉", "黒黑", "蛍螢", "塚\uFA10", "神\uFA19", "福\uFA1B", "都\uFA26",
};
// clang-format on

// The kanji numerals; the value of each, 10 for 十.
constexpr std::string_view kNumerals[] = {"〇", "一", "二", "三", "四", "五",
                                          "六", "七", "八", "九", "十"};

constexpr std::string_view kOaza = "大字";
constexpr std::string_view kAza = "字";

// The folding table of double-byte characters, made once: for each
// character (its two bytes as one number) the index + 1 of its replacement,
// 0 for none.
struct Table {
  std::unique_ptr<std::array<unsigned char, 65536>> index =
      std::make_unique<std::array<unsigned char, 65536>>();
  std::vector<std::string> replacements;
  std::array<unsigned, 11> numerals{};  // their two bytes as Code gives them
  std::string oaza, aza;
};

bool IsAsciiAlnum(unsigned char b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The Shift-JIS characters of a UTF-8 text that code page 932 has.
std::vector<std::string> DoubleByteCharacters(std::string_view utf8) {
  std::vector<std::string> out;
  const std::string sjis = sjis::FromUtf8(utf8);
  for (std::size_t i = 0; i < sjis.size();) {
    if (IsLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size()) {
      out.push_back(sjis.substr(i, 2));
      i += 2;
    } else {
      ++i;  // an unmappable form (0xFF) is passed over
    }
  }
  return out;
}

const Table& FoldingTable() {
  static const Table table = [] {
    Table t;
    auto replace = [&](std::string_view from, std::string to) {
      if (from.size() != 2 || (*t.index)[DoubleByteCode(from)] != 0) return;
      t.replacements.push_back(std::move(to));
      (*t.index)[DoubleByteCode(from)] = static_cast<unsigned char>(t.replacements.size());
    };
    for (std::string_view group : kGroups) {
      const std::vector<std::string> forms = DoubleByteCharacters(group);
      for (std::size_t i = 1; i < forms.size(); ++i) replace(forms[i], forms[0]);
    }
    // Full-width digits and letters (０ to ｚ) as the one full-width folding
    // writes them (common/full_width.h), letters in upper case; the hyphen
    // and dashes.
    for (unsigned code = 0x824F; code <= 0x829A; ++code) {
      char half[2];
      if (HalfWidthOfShiftJis(code, half) != 1) continue;
      const auto ascii = static_cast<unsigned char>(half[0]);
      if (!IsAsciiAlnum(ascii)) continue;
      const char c[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      replace(std::string_view(c, 2), std::string(1, static_cast<char>(FoldAsciiCase(ascii))));
    }
    for (const std::string& dash : DoubleByteCharacters("－‐―")) replace(dash, "-");
    for (std::size_t i = 0; i < std::size(kNumerals); ++i) {
      t.numerals[i] = DoubleByteCode(sjis::FromUtf8(kNumerals[i]));
    }
    t.oaza = sjis::FromUtf8(kOaza);
    t.aza = sjis::FromUtf8(kAza);
    return t;
  }();
  return table;
}

// The value of a kanji numeral character, or -1.
int NumeralValue(const Table& table, std::string_view c) {
  const unsigned code = DoubleByteCode(c);
  for (std::size_t i = 0; i < table.numerals.size(); ++i) {
    if (code == table.numerals[i]) return static_cast<int>(i);
  }
  return -1;
}

// A run of kanji numerals (their values) as decimal digits.
std::string NumeralDigits(const std::vector<int>& values) {
  int tens_at = -1;
  int tens = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == 10) {
      ++tens;
      tens_at = static_cast<int>(i);
    }
  }
  // 十, 十五, 二十, 二十三: one 十 with at most one digit on either side.
  if (tens == 1 && tens_at <= 1 && values.size() - tens_at <= 2) {
    const int high = tens_at == 0 ? 1 : values[0];
    const int low = static_cast<std::size_t>(tens_at) + 1 < values.size() ? values[tens_at + 1] : 0;
    if (high > 0) return std::to_string(high * 10 + low);
  }
  std::string out;
  for (int v : values) out += v == 10 ? std::string("10") : std::to_string(v);
  return out;
}

}  // namespace

std::string FoldSpelling(std::string_view sjis, std::vector<std::size_t>* origin) {
  const Table& table = FoldingTable();
  std::string out;
  out.reserve(sjis.size());
  if (origin) {
    origin->clear();
    origin->reserve(sjis.size() + 1);
  }
  auto emit = [&](std::string_view text, std::size_t from) {
    out += text;
    if (origin) origin->insert(origin->end(), text.size(), from);
  };
  std::vector<int> run;
  std::size_t run_start = 0;
  auto end_run = [&] {
    if (!run.empty()) emit(NumeralDigits(run), run_start);
    run.clear();
  };
  for (std::size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (!IsLeadByte(b) || i + 1 >= sjis.size()) {
      end_run();
      const char c = static_cast<char>(FoldAsciiCase(b));
      emit(std::string_view(&c, 1), i);
      ++i;
      continue;
    }
    const std::string_view c = sjis.substr(i, 2);
    const int value = NumeralValue(table, c);
    if (value >= 0) {
      if (run.empty()) run_start = i;
      run.push_back(value);
      i += 2;
      continue;
    }
    end_run();
    if (sjis[i] == table.oaza[0] && sjis.substr(i).starts_with(table.oaza)) {
      i += table.oaza.size();
      continue;
    }
    if (c == table.aza) {
      i += 2;
      continue;
    }
    const unsigned char replacement = (*table.index)[DoubleByteCode(c)];
    emit(replacement != 0 ? std::string_view(table.replacements[replacement - 1]) : c, i);
    i += 2;
  }
  end_run();
  if (origin) origin->push_back(sjis.size());
  return out;
}

bool IsFoldedCut(std::string_view folded, std::size_t length) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return length == 0 || length >= folded.size() ||
         !(digit(folded[length - 1]) && digit(folded[length]));
}

}  // namespace novark::spelling
