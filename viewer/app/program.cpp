#include "viewer/app/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "common/file_status.h"
#include "common/user_folders.h"
#include "qt-support/exception_guard.h"
#include "qt-support/form_font.h"
#include "qt-support/message_box.h"
#include "qt-support/sjis_text.h"
#include "qt-support/translations.h"
#include "viewer/app/form1.h"
#include "viewer/app/instance_guard.h"
#include "viewer/app/running_copy.h"
#include "viewer/app/startup_notice.h"
#include "viewer/core/data_file_location.h"
#include "viewer/core/texts.h"

namespace novark::viewer {
namespace {

QString Path(const std::string& path) {
  return QDir::toNativeSeparators(
      QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(path.c_str()))));
}

// What follows "novark2.csv File Open Error": the folders looked in, when
// none held the record file; the file found, when it would not open.
QString WhereLooked(const DataFileFolders& folders, const DataFileLocation& location) {
  if (location.source != DataFileSource::kNone) {
    return qt_support::FromUtf8(texts::kDataFileNotOpened) + "\n" + Path(location.path);
  }
  QString where = qt_support::FromUtf8(texts::kDataFileFoldersSearched);
  for (const std::string& folder : {folders.working, folders.user, folders.packaged}) {
    if (!folder.empty()) where += "\n" + Path(folder);
  }
  return where;
}

// The same on stderr, with the reason the file found did not open.
void ReportNotOpened(const DataFileLocation& location, const QString& where, const Status& status) {
  std::fprintf(stderr, "novark: %s\n", std::string(texts::kDataFileOpenError).c_str());
  for (const QString& line : where.split('\n')) {
    std::fprintf(stderr, "novark: %s\n", line.toUtf8().constData());
  }
  if (location.source != DataFileSource::kNone && !status.ok()) {
    std::fprintf(stderr, "novark: %s: %s\n", location.path.c_str(), status.Reason().c_str());
  }
}

}  // namespace

int RunNovark(int argc, char** argv) {
  const InstanceGuard guard(texts::kMutexName);
  const QString socket_path = RunningCopySocketPath(texts::kMutexName);
  if (guard.state() == InstanceGuard::State::kHeldElsewhere) {
    {
      const QCoreApplication app(argc, argv);
      const bool raised = AskRunningCopyToShow(socket_path);
      EndStartupNotice();  // this copy shows no window of the program's that would end it
      if (raised) return 1;
    }
    // No answer (no socket for so deep a folder, a copy still starting): the
    // user is told, never left with nothing happening.
    qt_support::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("novark");
    const std::string text(texts::kAlreadyRunning);
    std::fprintf(stderr, "novark: %s\n", text.c_str());
    qt_support::ShowMessageBox(nullptr, qt_support::FromUtf8(text));
    return 1;
  }

  qt_support::GuardedApplication app(argc, argv);
  qt_support::InstallQtTranslations(app, QLocale());
  // Boxes and menus in the form's Japanese font.
  QApplication::setFont(qt_support::FormFont(texts::kFontName, 12));
  QApplication::setApplicationName("novark");
  QGuiApplication::setDesktopFileName("novark");
  QApplication::setWindowIcon(QIcon(":/novark/novark.png"));
  if (guard.state() == InstanceGuard::State::kRefused) {
    std::fprintf(stderr, "novark: %s\n", guard.problem().c_str());
    qt_support::ShowMessageBox(nullptr, QString::fromStdString(guard.problem()));
    return 1;
  }

  std::optional<RunningCopyServer> server;
  return qt_support::RunWindowProgram(app, [&]() -> std::unique_ptr<QWidget> {
    auto form = std::make_unique<TForm1>();
    const DataFileFolders folders = DefaultDataFileFolders();
    const DataFileLocation location = LocateDataFile(folders);
    const QString where = WhereLooked(folders, location);
    if (!form->Create(location.path, where)) {
      ReportNotOpened(location, where, form->viewer().DataFile.status());
      return nullptr;
    }
    // Said once the window shows: which of several case variants written at
    // the same time is searched, and whose file it is when it is another
    // user's.
    auto tell = [f = form.get()](const QString& text) {
      QTimer::singleShot(0, f, [f, text] { qt_support::ShowMessageBox(f, text); });
    };
    if (location.ambiguous) {
      tell(qt_support::FromUtf8(texts::kDataFileAmbiguous) + QString::fromLocal8Bit(location.path));
    }
    if (location.other_owner) {
      tell(qt_support::FromUtf8(texts::kDataFileOfOtherUser) +
           QString::fromLocal8Bit(UserName(*location.other_owner)) +
           qt_support::FromUtf8(texts::kDataFileOfOtherUserEnd) +
           QString::fromLocal8Bit(location.path));
    }
    if (guard.state() == InstanceGuard::State::kAcquired) {
      server.emplace(socket_path, form.get());
    }
    return form;
  });
}

}  // namespace novark::viewer
