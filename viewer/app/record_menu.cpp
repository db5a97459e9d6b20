#include "viewer/app/record_menu.h"

#include <QAction>
#include <algorithm>
#include <vector>

#include "address/business_offices.h"
#include "address/postal_lookup.h"
#include "common/file_status.h"
#include "qt-support/busy_cursor.h"
#include "qt-support/message_box.h"
#include "qt-support/shown_text.h"
#include "qt-support/sjis_text.h"
#include "viewer/app/about_box.h"
#include "viewer/app/english_address_dialog.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {

RecordMenu::RecordMenu(const Viewer& viewer, QWidget* parent) : QMenu(parent), viewer_(viewer) {
  setObjectName("RecordMenu");
  copy_romanized_ = addAction(qt_support::FromUtf8(texts::kCopyRomanizedAddress));
  copy_romanized_->setObjectName("CopyRomanizedAddress");
  copy_address_ = addAction(qt_support::FromUtf8(texts::kCopyAddress));
  copy_address_->setObjectName("CopyAddress");
  addSeparator();
  make_english_ = addAction(qt_support::FromUtf8(texts::kMakeEnglishAddress));
  make_english_->setObjectName("MakeEnglishAddress");
  connect(copy_romanized_, &QAction::triggered, this, [this] { Copy(/*romanized=*/true); });
  connect(copy_address_, &QAction::triggered, this, [this] { Copy(/*romanized=*/false); });
  connect(make_english_, &QAction::triggered, this, &RecordMenu::OpenEnglishAddress);
  addSeparator();
  about_ = addAction(qt_support::FromUtf8(texts::kAbout));
  about_->setObjectName("About");
  connect(about_, &QAction::triggered, this,
          [this] { ShowAboutBox(parentWidget(), AboutFactsFor(data_path_)); });
}

void RecordMenu::Open(const QPoint& global) {
  const bool shown = viewer_.RecordOnPanel().has_value();
  const std::optional<address::BusinessOffice> office = OfficeShown();
  copy_romanized_->setEnabled(shown || (office && office->found));
  copy_address_->setEnabled(shown || office);
  popup(global);
}

std::optional<address::BusinessOffice> RecordMenu::OfficeShown() const {
  const std::optional<std::string> code = viewer_.OfficeOnPanel();
  if (!code) return std::nullopt;
  std::vector<address::BusinessOffice> offices = address::FindOfficesBeside(data_path_, *code);
  if (offices.empty()) return std::nullopt;
  return std::move(offices.front());
}

std::optional<address::PostalArea> RecordMenu::AreaShown() const {
  const std::optional<Viewer::PanelRecord> shown = viewer_.RecordOnPanel();
  if (!shown) return std::nullopt;
  const std::optional<address::AddressFields> fields = address::ParseAddressFields(shown->line);
  if (!fields) return std::nullopt;
  RecordCursor cursor;
  if (cursor.Open(data_path_)) {
    const std::vector<address::NumberedLine> lines =
        address::FindPostalCodeLines(cursor, fields->postal_code);
    const bool still_there = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
      return line.record == shown->record && line.text == shown->line;
    });
    if (still_there) {
      const std::vector<address::PostalArea> areas = address::GroupAreas(lines);
      if (const address::PostalArea* area = address::AreaContaining(areas, shown->record)) {
        return *area;
      }
    }
  }
  return address::AreaOfLine(shown->line, shown->record);
}

void RecordMenu::Copy(bool romanized) {
  if (const std::optional<address::BusinessOffice> office = OfficeShown()) {
    if (romanized && !office->found) return;
    const QString text =
        romanized
            ? QString::fromStdString(office->address_romaji)
            : qt_support::FromSjis(address::OfficeKanjiAddress(*office) + "\n" + office->name);
    qt_support::CopyPlainText(text);
    return;
  }
  const std::optional<address::PostalArea> area = AreaShown();
  if (!area) return;
  const QString text = romanized ? QString::fromStdString(area->romanized_address)
                                 : qt_support::FromSjis(address::KanjiAddress(*area));
  qt_support::CopyPlainText(text);  // plain text only, control bytes as pictures
}

std::shared_ptr<const address::AreaIndex> RecordMenu::Index() {
  struct stat st {};
  const Status stat_status = StatPath(data_path_, &st);
  const FileSignature now = stat_status.ok() ? FileSignature::Of(st) : FileSignature();
  if (index_ != nullptr && now.known() && now == index_signature_) return index_;
  index_.reset();
  qt_support::BusyCursor busy;
  busy.Set(true);
  RecordCursor cursor;
  Status failure;
  if (!cursor.Open(data_path_)) {
    failure = cursor.status().ok() ? stat_status : cursor.status();
  } else {
    auto index = std::make_shared<address::AreaIndex>(address::BuildAreaIndex(cursor));
    failure = cursor.status();
    if (failure.ok()) {
      index_ = std::move(index);
      index_signature_ = now;
      return index_;
    }
  }
  busy.Set(false);
  std::string message = WithReason(texts::kDataFileReadError, failure);
  message.erase(message.find('\n'));  // the advice to search again
  qt_support::ShowMessageBox(parentWidget(), qt_support::FromUtf8(message));
  return nullptr;
}

void RecordMenu::OpenEnglishAddress() {
  const std::shared_ptr<const address::AreaIndex> index = Index();
  if (index == nullptr) return;
  if (english_dialog_ == nullptr) english_dialog_ = new EnglishAddressDialog(parentWidget());
  const std::optional<address::PostalArea> area = AreaShown();
  english_dialog_->Open(index, area ? &*area : nullptr);
}

}  // namespace novark::viewer
