// Own spellings of a few municipalities, and the 47 prefectures.
#include "address/place_names.h"

#include <utility>

#include "common/sjis.h"

namespace novark::address {
namespace {

struct Spelling {
  std::string kanji;  // Shift-JIS
  std::string kana;   // Shift-JIS, half-width
  std::string english;
};

const std::vector<Spelling>& OwnSpellings() {
  static const std::vector<Spelling> spellings = [] {
    // clang-format off
    const struct { const char* kanji; const char* kana; const char* english; } utf8[] = {
        {"北群馬", "ｷﾀｸﾞﾝﾏ", "Kitagunma"},
        {"真岡", "ﾓｵｶ", "Moka"},            {"箕面", "ﾐﾉｵ", "Minoh"},
        {"雄武", "ｵｳﾑ", "Oumu"},            {"紋別", "ﾓﾝﾍﾞﾂ", "Monbetsu"},
        {"二本松", "ﾆﾎﾝﾏﾂ", "Nihonmatsu"},  {"本別", "ﾎﾝﾍﾞﾂ", "Honbetsu"},
        {"南部", "ﾅﾝﾌﾞ", "Nanbu"},          {"安八", "ｱﾝﾊﾟﾁ", "Anpachi"},
        {"上牧", "ｶﾝﾏｷ", "Kanmaki"},        {"南幌", "ﾅﾝﾎﾟﾛ", "Nanporo"},
        {"浜頓別", "ﾊﾏﾄﾝﾍﾞﾂ", "Hamatonbetsu"}, {"南牧", "ﾅﾝﾓｸ", "Nanmoku"}};
    // clang-format on
    std::vector<Spelling> out;
    for (const auto& s : utf8)
      out.push_back({sjis::FromUtf8(s.kanji), sjis::FromUtf8(s.kana), s.english});
    return out;
  }();
  return spellings;
}

const std::vector<std::pair<std::string, std::string>>& Prefectures() {
  // clang-format off
  static const std::vector<std::pair<std::string, std::string>> prefectures = [] {
    const std::pair<const char*, const char*> utf8[] = {
        {"北海道", "Hokkaido"},  {"青森県", "Aomori"},    {"岩手県", "Iwate"},
        {"宮城県", "Miyagi"},    {"秋田県", "Akita"},     {"山形県", "Yamagata"},
        {"福島県", "Fukushima"}, {"茨城県", "Ibaraki"},   {"栃木県", "Tochigi"},
        {"群馬県", "Gunma"},     {"埼玉県", "Saitama"},   {"千葉県", "Chiba"},
        {"東京都", "Tokyo"},     {"神奈川県", "Kanagawa"}, {"新潟県", "Niigata"},
        {"富山県", "Toyama"},    {"石川県", "Ishikawa"},  {"福井県", "Fukui"},
        {"山梨県", "Yamanashi"}, {"長野県", "Nagano"},    {"岐阜県", "Gifu"},
        {"静岡県", "Shizuoka"},  {"愛知県", "Aichi"},     {"三重県", "Mie"},
        {"滋賀県", "Shiga"},     {"京都府", "Kyoto"},     {"大阪府", "Osaka"},
        {"兵庫県", "Hyogo"},     {"奈良県", "Nara"},      {"和歌山県", "Wakayama"},
        {"鳥取県", "Tottori"},   {"島根県", "Shimane"},   {"岡山県", "Okayama"},
        {"広島県", "Hiroshima"}, {"山口県", "Yamaguchi"}, {"徳島県", "Tokushima"},
        {"香川県", "Kagawa"},    {"愛媛県", "Ehime"},     {"高知県", "Kochi"},
        {"福岡県", "Fukuoka"},   {"佐賀県", "Saga"},      {"長崎県", "Nagasaki"},
        {"熊本県", "Kumamoto"},  {"大分県", "Oita"},      {"宮崎県", "Miyazaki"},
        {"鹿児島県", "Kagoshima"}, {"沖縄県", "Okinawa"}};
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [kanji, english] : utf8) out.emplace_back(sjis::FromUtf8(kanji), english);
    return out;
  }();
  // clang-format on
  return prefectures;
}

}  // namespace

std::optional<std::string> OwnSpelling(std::string_view kanji, std::string_view kana) {
  for (const Spelling& spelling : OwnSpellings()) {
    if (spelling.kanji == kanji && spelling.kana == kana) return spelling.english;
  }
  return std::nullopt;
}

std::optional<std::string> PrefectureName(std::string_view kanji) {
  for (const auto& [name, english] : Prefectures()) {
    if (name == kanji) return english;
  }
  return std::nullopt;
}

const std::vector<std::string>& PrefectureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& prefecture : Prefectures()) out.push_back(prefecture.second);
    return out;
  }();
  return names;
}

}  // namespace novark::address
