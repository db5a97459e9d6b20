// novarkgen: converts KEN_ALL.CSV in a small dialog window into NOVARK2.CSV in
// the working directory. Always exits with 0.
//
// One option of its own: --user-folder (given by the desktop entry) makes the
// user's data folder $XDG_DATA_HOME/novark the working directory first,
// creating it, so that the conversion lands where novark started from the
// menu looks for it. Started without it, novarkgen works where it was started.
// When the folder cannot be made or entered ($XDG_DATA_HOME names a file, a
// folder without permission), or belongs to another user, the window says so
// (and stderr), and no run can start.
#include <sys/stat.h>
#include <unistd.h>

#include <QIcon>
#include <QLocale>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "common/user_folders.h"
#include "converter/app/program.h"
#include "converter/core/texts.h"
#include "qt-support/form_font.h"
#include "qt-support/translations.h"

namespace {

namespace texts = novark::converter::texts;

// Makes the user's data folder the working folder; when it cannot, the
// message for the window (UTF-8), which also goes to stderr. A folder of
// another user (not root) is not used: that user could replace the record
// file written there.
std::string EnterUserFolder() {
  const std::string folder = novark::UserDataFolder();
  novark::Status why;
  std::string problem;
  struct stat st {};
  if (!novark::CreateFolders(folder, &why)) {
    problem = novark::WithReason(
        std::string(texts::kUserFolderPrefix) + folder + std::string(texts::kUserFolderUnusable),
        why);
  } else if (::stat(folder.c_str(), &st) == 0 && st.st_uid != ::geteuid() && st.st_uid != 0) {
    problem = std::string(texts::kUserFolderPrefix) + folder +
              std::string(texts::kUserFolderOwner) + novark::UserName(st.st_uid) +
              std::string(texts::kUserFolderOwnerEnd);
  } else if (::chdir(folder.c_str()) != 0) {
    problem = novark::WithReason(
        std::string(texts::kUserFolderPrefix) + folder + std::string(texts::kUserFolderUnusable),
        novark::Status::Failure(novark::FileCall::kOpen, folder, errno));
  }
  if (!problem.empty()) std::fprintf(stderr, "novarkgen: %s\n", problem.c_str());
  return problem;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder_problem;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--user-folder") == 0) folder_problem = EnterUserFolder();
  }
  novark::qt_support::GuardedApplication application(argc, argv);
  novark::qt_support::InstallQtTranslations(application, QLocale());
  // Boxes, the file chooser and menus in the form's Japanese font.
  QApplication::setFont(novark::qt_support::FormFont(novark::converter::texts::kFontName, 12));
  application.setApplicationName("novarkgen");
  application.setDesktopFileName("novarkgen");
  application.setWindowIcon(QIcon::fromTheme("novarkgen", QIcon(":/icons/novarkgen.png")));
  return novark::converter::RunConverterProgram(application, std::move(folder_problem));
}
