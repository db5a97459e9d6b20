// novarkgen: converts KEN_ALL.CSV in a small dialog window into NOVARK2.CSV in
// the working directory. Takes no arguments of its own; always exits with 0.
#include <QIcon>

#include "converter/app/program.h"

int main(int argc, char** argv) {
  novark::qt_support::GuardedApplication application(argc, argv);
  application.setApplicationName("novarkgen");
  application.setDesktopFileName("novarkgen");
  application.setWindowIcon(QIcon::fromTheme("novarkgen", QIcon(":/icons/novarkgen.png")));
  return novark::converter::RunConverterProgram(application);
}
