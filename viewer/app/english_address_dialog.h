// 英語の住所: the record's area with the rest of an address typed after it,
// written in English for a letter or a form abroad. The record panel's menu
// opens it (英語の住所を作る…, record_menu.h).
//
//   町域                    〒158-0083 東京都世田谷区奥沢          (the record's area)
//   丁目・番地・建物・部屋  2-3-1 メゾン奥沢201                    (typed)
//   英語の住所              Mezon Okusawa 201, 2-3-1 Okusawa,      [コピー]
//                           Setagaya-ku, Tokyo 158-0083, Japan     (wrapped)
//   住所1行目  Address line 1     2-3-1 Okusawa                    [コピー]
//   住所2行目, 市区町村, 都道府県, 郵便番号, 国: the same
//   the warnings, or why the address cannot be read
//                                                                  [閉じる]
//
// The address read is the area's postal code and kanji address followed by
// what is typed (address_parser.h), so the area's code decides wherever the
// notes allow it; what is typed is read alone when it is a whole address of
// its own (a pasted 〒105-0011 東京都港区芝公園4-2-8: BeginsAsWholeAddress).
// Line breaks and tabs of a pasted text are read as blanks. Everything is
// read again at each change of the box; an address that cannot be read
// empties the fields and disables their copy buttons, and the status says
// why (the candidates, where the town has several codes).
//
// Each copy button puts its field on the clipboard as plain text, without
// control characters. The box and the fields are reached with Tab and with
// their labels' access keys (Alt+R, Alt+E, Alt+1 to Alt+6), each copy button
// right after its field; Enter presses the focused button; Esc and 閉じる
// close the dialog. The dialog has a fixed size.
//
// The dialog keeps the index it was last opened with (shared), so it never
// reads a freed one; it holds nothing of the window that opened it.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "address/area_index.h"
#include "address/postal_area.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace novark::viewer {

class EnglishAddressDialog : public QDialog {
  Q_OBJECT
 public:
  explicit EnglishAddressDialog(QWidget* parent);
  ~EnglishAddressDialog() override;

  // Shows the dialog (not modal) for `area`, an area of `index`, the box
  // emptied and focused; without an area (null) the box takes a whole
  // address.
  void Open(std::shared_ptr<const address::AreaIndex> index, const address::PostalArea* area);

  // The fields shown, in their order: the line, then the form's fields
  // (address_line1, address_line2, city, prefecture, postal_code, country).
  static constexpr int kFieldCount = 7;

 private:
  void BuildControls();
  void Update();
  void Copy(int field);
  void ShowFields(const std::array<QString, kFieldCount>& texts);

  std::shared_ptr<const address::AreaIndex> index_;
  std::string prefix_;  // Shift-JIS: the area's code and kanji address
  QLabel* area_ = nullptr;
  QLineEdit* rest_ = nullptr;
  QPlainTextEdit* line_ = nullptr;
  std::array<QLineEdit*, kFieldCount> fields_{};  // from 1: [0] is line_
  std::array<QPushButton*, kFieldCount> copy_{};
  QPlainTextEdit* status_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace novark::viewer
