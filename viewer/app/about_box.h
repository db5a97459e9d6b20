// novark's About box, reached from the record panel's menu: which program
// this is, which record file it searches, how old that file's list is (where
// known), and under which terms both come.
//
//   novark 1.31.0
//   住所を読みで探す
//
//   レコードファイル:
//   /home/me/.local/share/novark/NOVARK2.CSV
//   郵便番号データの日付: 2026年6月5日        (不明 where it is not known)
//
//   ライセンス: MIT License
//   郵便番号データ: 日本郵便株式会社 (自由に使用・再配布できます)
//
// The box is modal, titled "novarkについて", in the font of its parent.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace novark::viewer {

struct AboutFacts {
  QString version;                   // the program's own
  QString record_file;               // the record file in use, its whole path
  std::optional<QString> list_date;  // the date of the list it was made from
};

// The facts for the record file at `data_path` (as the Viewer opened it).
AboutFacts AboutFactsFor(const std::string& data_path);

// The date of the postal-code list the record file at `data_path` was
// converted from, where it is known: the date the converter kept beside it
// (format/list_date.h); nullopt, and the box says 不明, without one.
std::optional<QString> ListDateOf(const std::string& data_path);

QString AboutText(const AboutFacts& facts);

void ShowAboutBox(QWidget* parent, const AboutFacts& facts);

}  // namespace novark::viewer
