// The record panel's menu: copies the address of the record the panel shows,
// as plain text, for a letter or a form.
//
//   ローマ字住所をコピー  the romanized address, as written on mail from abroad
//                         ("Ikejiri, Setagaya-ku, Tokyo 154-0001")
//   住所をコピー          the postal code and the kanji address
//                         ("〒154-0001 東京都世田谷区池尻")
//
// The record is the one the Viewer says its panel shows (RecordOnPanel); the
// address is the address library's, of the whole area the record belongs to:
// a town the list splits over several lines is read from all of them, so a
// continuation line copies the town, not the piece of its note on that line.
// Those lines are read afresh from the data file; when the file no longer
// holds the record shown where it was, the line shown alone gives the
// address. Both actions are disabled while the panel shows no record. For a
// business office on the panel (viewer.h: OfficeOnPanel) they copy the
// office's romanized address from NOVARKJ.CSV ("6-1-2 Kita 1-jo Nishi,
// Chuo-ku, Sapporo-shi, Hokkaido 060-8621"; disabled where its town was not
// found), and its code and kanji address with its name on a second line. The
// text goes on the clipboard as plain text, its control bytes as their
// pictures (qt-support/shown_text.h): a crafted town carries nothing a
// terminal would act on into a paste.
//
//   英語の住所を作る…    opens the English address dialog
//                         (english_address_dialog.h) for the record's area,
//                         or, with no record shown, for a whole address
//
// The dialog reads addresses against the areas of the whole record file
// (area_index.h), read once when the dialog is first opened and again only
// when the file has changed since (FileSignature); while it is read the
// wait cursor shows. A read that fails is said in a box with its reason and
// opens no dialog.
//
// Below them, novarkについて… opens the About box (about_box.h) for the
// record file in use; Memo1's menu offers it too, since Memo1 covers the
// panel in the kanji mode.
#pragma once

#include <QMenu>
#include <memory>
#include <optional>
#include <string>

#include "address/area_index.h"
#include "address/business_offices.h"
#include "address/postal_area.h"
#include "common/file_io.h"

class QAction;
class QPoint;

namespace novark::viewer {

class EnglishAddressDialog;
class Viewer;

class RecordMenu : public QMenu {
  Q_OBJECT
 public:
  // `data_path`: the record file the Viewer opened.
  RecordMenu(const Viewer& viewer, QWidget* parent);
  void SetDataPath(const std::string& data_path) { data_path_ = data_path; }

  // Opens the menu at `global` (screen coordinates).
  void Open(const QPoint& global);
  // novarkについて…, for other menus of the window to offer too.
  QAction* about() const { return about_; }

 private:
  // The area of the record on the panel; nullopt for none.
  std::optional<address::PostalArea> AreaShown() const;
  // The business office on the panel, read again from NOVARKJ.CSV beside
  // the data file; nullopt for none.
  std::optional<address::BusinessOffice> OfficeShown() const;
  void Copy(bool romanized);
  void OpenEnglishAddress();
  // The areas of the record file, read again when it has changed; null
  // when a read failed (its message shown).
  std::shared_ptr<const address::AreaIndex> Index();

  const Viewer& viewer_;
  std::string data_path_;
  QAction* copy_romanized_;
  QAction* copy_address_;
  QAction* about_;
  QAction* make_english_;
  EnglishAddressDialog* english_dialog_ = nullptr;  // made at its first opening
  std::shared_ptr<const address::AreaIndex> index_;
  FileSignature index_signature_;
};

}  // namespace novark::viewer
