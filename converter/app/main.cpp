// novarkgen: converts KEN_ALL.CSV in a small dialog window into NOVARK2.CSV in
// the working directory. Always exits with 0.
//
// One option of its own: --user-folder (given by the desktop entry) makes the
// user's data folder $XDG_DATA_HOME/novark the working directory first,
// creating it, so that the conversion lands where novark started from the
// menu looks for it. Started without it, novarkgen works where it was started.
#include <unistd.h>

#include <QIcon>
#include <QLocale>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/user_folders.h"
#include "converter/app/program.h"
#include "converter/core/texts.h"
#include "qt-support/form_font.h"
#include "qt-support/translations.h"

namespace {

void EnterUserFolder() {
  const std::string folder = novark::UserDataFolder();
  if (!novark::CreateFolders(folder) || ::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "novarkgen: %s: %s\n", folder.c_str(), std::strerror(errno));
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--user-folder") == 0) EnterUserFolder();
  }
  novark::qt_support::GuardedApplication application(argc, argv);
  novark::qt_support::InstallQtTranslations(application, QLocale());
  // Boxes, the file chooser and menus in the form's Japanese font.
  QApplication::setFont(novark::qt_support::FormFont(novark::converter::texts::kFontName, 12));
  application.setApplicationName("novarkgen");
  application.setDesktopFileName("novarkgen");
  application.setWindowIcon(QIcon::fromTheme("novarkgen", QIcon(":/icons/novarkgen.png")));
  return novark::converter::RunConverterProgram(application);
}
