/*
 * Gathers the version, the data file's full path and its list date, joins them with fixed texts
 * and shows the result in a modal box. Collecting, wording and showing are separate steps, so the
 * text can be built without a window.
 */
#include "viewer/app/about_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "format/list_date.h"
#include "qt-support/sjis_text.h"
#include "viewer/core/texts.h"

namespace novark::viewer {

using qt_support::FromUtf8;

AboutFacts AboutFactsFor(const std::string& data_path) {
  AboutFacts facts;
  facts.version = QStringLiteral(NOVARK_VERSION);
  facts.record_file =
      QDir::toNativeSeparators(QFileInfo(QFile::decodeName(data_path.c_str())).absoluteFilePath());
  facts.list_date = ListDateOf(data_path);
  return facts;
}

std::optional<QString> ListDateOf(const std::string& data_path) {
  const format::ListDate date = format::ReadListDate(data_path);
  // An unknown date becomes an empty optional, which AboutText replaces with its own wording.
  if (!date.known()) return std::nullopt;
  return FromUtf8(format::JapaneseDate(date));
}

QString AboutText(const AboutFacts& facts) {
  // The version is filled in before the path is appended, so a "%1" in a path stays as it is.
  return QStringLiteral("novark %1\n").arg(facts.version) + FromUtf8(texts::kAboutPurpose) +
         "\n\n" + FromUtf8(texts::kAboutRecordFile) + "\n" + facts.record_file + "\n" +
         FromUtf8(texts::kAboutListDate) +
         facts.list_date.value_or(FromUtf8(texts::kAboutListDateUnknown)) + "\n\n" +
         FromUtf8(texts::kAboutLicence);
}

void ShowAboutBox(QWidget* parent, const AboutFacts& facts) {
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(texts::kAboutTitle), AboutText(facts),
                  QMessageBox::Ok, parent);
  box.setObjectName("AboutBox");
  // Without this, Qt guesses the format, and a path that looks like markup could be rendered as
  // such.
  box.setTextFormat(Qt::PlainText);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (parent != nullptr) box.setFont(parent->font());
  box.setIconPixmap(QApplication::windowIcon().pixmap(32, 32));
  box.exec();
}

}  // namespace novark::viewer
