// How the list reads Latin letters, and the loanwords English writes as
// English words.
#include "address/foreign_words.h"

#include <cctype>
#include <utility>

#include "address/romanized_address.h"
#include "common/kana.h"
#include "common/sjis.h"

namespace novark::address {
namespace {

std::string Sj(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

std::string Capitalized(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

// How the list reads each letter.
const std::vector<std::string>& LetterNames(char letter) {
  static const std::vector<std::vector<std::string>> names = [] {
    // clang-format off
    const std::vector<std::vector<const char*>> utf8 = {
        {"ｴｲ", "ｴｰ", "ｴ"}, {"ﾋﾞｰ", "ﾋﾞ"}, {"ｼｰ", "ｼ"}, {"ﾃﾞｨｰ", "ﾃﾞｨ", "ﾃﾞｰ"}, {"ｲｰ", "ｲ"},
        {"ｴﾌ"}, {"ｼﾞｰ", "ｼﾞ"}, {"ｴｲﾁ", "ｴｯﾁ"}, {"ｱｲ"}, {"ｼﾞｪｲ", "ｼﾞｪｰ", "ｼﾞｪ"},
        {"ｹｲ", "ｹｰ"}, {"ｴﾙ"}, {"ｴﾑ"}, {"ｴﾇ"}, {"ｵｰ", "ｵ"}, {"ﾋﾟｰ", "ﾋﾟ"}, {"ｷｭｰ"},
        {"ｱｰﾙ", "ｱｰ"}, {"ｴｽ"}, {"ﾃｨｰ", "ﾃｨ"}, {"ﾕｰ"}, {"ﾌﾞｲ", "ﾌﾞｨ", "ｳﾞｨ"},
        {"ﾀﾞﾌﾞﾘｭｰ", "ﾀﾞﾌﾞﾘｭ"}, {"ｴｯｸｽ"}, {"ﾜｲ"}, {"ｾﾞｯﾄ", "ｾﾞｯﾄﾞ"}};
    // clang-format on
    std::vector<std::vector<std::string>> out;
    for (const auto& readings : utf8) {
      out.emplace_back();
      for (const char* r : readings) out.back().push_back(Sj(r));
    }
    return out;
  }();
  static const std::vector<std::string> none;
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return upper >= 'A' && upper <= 'Z' ? names[static_cast<std::size_t>(upper - 'A')] : none;
}

// Words of Latin letters that the list reads as words, not letter by letter.
const std::vector<std::pair<std::string, std::string>>& LatinWords() {
  static const std::vector<std::pair<std::string, std::string>> words = [] {
    const std::pair<const char*, const char*> utf8[] = {
        {"BIZ", "ﾋﾞｽﾞ"},  {"JYO", "ｼﾞｮｰ"},  {"MORI", "ﾓﾘ"},  {"SHIBUYA", "ｼﾌﾞﾔ"},
        {"THINK", "ｼﾝｸ"}, {"PARK", "ﾊﾟｰｸ"}, {"TOWER", "ﾀﾜｰ"}};
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [latin, kana] : utf8) out.emplace_back(latin, Sj(kana));
    return out;
  }();
  return words;
}

}  // namespace

void LetterReadingEnds(std::string_view letters, std::string_view kana, std::size_t at,
                       std::vector<std::size_t>& ends) {
  if (letters.empty()) {
    ends.push_back(at);
    return;
  }
  const char first = letters[0];
  if (std::isdigit(static_cast<unsigned char>(first))) {
    if (at < kana.size() && kana[at] == first)
      LetterReadingEnds(letters.substr(1), kana, at + 1, ends);
    return;
  }
  for (const std::string& name : LetterNames(first)) {
    if (kana.substr(at).starts_with(name))
      LetterReadingEnds(letters.substr(1), kana, at + name.size(), ends);
  }
  // Words read as words (ThinkParkTower: THINK PARK TOWER).
  std::string upper;
  for (char c : letters) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [word, reading] : LatinWords()) {
    if (upper.starts_with(word) && kana.substr(at).starts_with(reading)) {
      LetterReadingEnds(letters.substr(word.size()), kana, at + reading.size(), ends);
    }
  }
}

namespace {

const std::vector<std::pair<std::string, std::string>>& Loanwords() {
  static const std::vector<std::pair<std::string, std::string>> words = [] {
    // clang-format off
    const std::pair<const char*, const char*> utf8[] = {
        {"ニュータウン", "New Town"}, {"タウン", "Town"},       {"タワーズ", "Towers"},
        {"タワー", "Tower"},         {"ビルディング", "Building"}, {"ビルヂング", "Building"},
        {"ビル", "Building"},        {"ヒルズ", "Hills"},      {"ヒル", "Hill"},
        {"スウェーデン", "Sweden"},   {"オフィス", "Office"},    {"トラスト", "Trust"},
        {"パーク", "Park"},          {"インター", "Inter"},     {"シティ", "City"},
        {"センター", "Center"},      {"セントラル", "Central"},  {"クイーンズ", "Queens"},
        {"グランド", "Grand"},       {"グラン", "Gran"},        {"ランドマーク", "Landmark"},
        {"サンシャイン", "Sunshine"}, {"オペラ", "Opera"},       {"スクランブル", "Scramble"},
        {"スクエア", "Square"},      {"ミッドランド", "Midland"}, {"ミッドタウン", "Midtown"},
        {"ゲート", "Gate"},          {"ステーション", "Station"}, {"ガーデン", "Garden"},
        {"アイランド", "Island"},     {"トウキョウ", "Tokyo"},    {"ノース", "North"},
        {"アクト", "Act"},           {"ルーセント", "Lucent"},   {"モノリス", "Monolith"},
        {"サウス", "South"},         {"イースト", "East"},      {"ウエスト", "West"},
        {"グリーン", "Green"},       {"ポート", "Port"},        {"プレイス", "Place"},
        {"スカイ", "Sky"},           {"オーク", "Oak"},         {"アーク", "Ark"},
        {"クリスタル", "Crystal"},    {"ビジネス", "Business"},  {"グローバル", "Global"},
        {"ワールド", "World"},       {"メディア", "Media"},     {"ステージ", "Stage"},
        {"サイド", "Side"},          {"テレビ", "TV"},          {"パシフィック", "Pacific"},
        {"センチュリー", "Century"},  {"ハイツ", "Heights"},     {"ビレッジ", "Village"},
        {"ヴィレッジ", "Village"},    {"テクノ", "Techno"},      {"プラザ", "Plaza"},
        {"ハイランド", "Highland"},   {"シーサイド", "Seaside"},  {"マリーナ", "Marina"},
        {"マリン", "Marine"},        {"レイク", "Lake"},        {"ランド", "Land"}};
    // clang-format on
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [katakana, english] : utf8) out.emplace_back(Sj(katakana), english);
    return out;
  }();
  return words;
}

}  // namespace

std::optional<std::vector<std::string>> LoanwordWords(std::string_view katakana) {
  std::vector<std::string> words;
  std::string other;  // half-width kana not in the table
  bool any = false;
  auto flush = [&] {
    if (!other.empty()) words.push_back(Capitalized(HepburnKana(other)));
    other.clear();
  };
  for (std::size_t at = 0; at < katakana.size();) {
    const std::pair<std::string, std::string>* longest = nullptr;
    for (const auto& word : Loanwords()) {
      if (katakana.substr(at).starts_with(word.first) &&
          (!longest || word.first.size() > longest->first.size())) {
        longest = &word;
      }
    }
    if (longest) {
      flush();
      // "New Town" is two words; the others one.
      words.push_back(longest->second);
      at += longest->first.size();
      any = true;
      continue;
    }
    const std::size_t width = at + 1 < katakana.size() ? 2 : 1;
    other += HalfWidthKana(katakana.substr(at, width));
    at += width;
  }
  flush();
  if (!any) return std::nullopt;
  return words;
}

std::string HalfWidthKana(std::string_view c) {
  if (c.size() != 2) return "";
  const unsigned code = static_cast<unsigned>(static_cast<unsigned char>(c[0])) << 8 |
                        static_cast<unsigned char>(c[1]);
  if (code == 0x815B) return "\xB0";  // ー
  const char32_t katakana = kana::KatakanaOfShiftJis(code);
  return katakana == 0 ? "" : std::string(kana::OfKatakana(katakana)->half_width);
}

}  // namespace novark::address
