#include "converter/app/program.h"

#include <memory>

#include "converter/app/form1.h"

namespace novark::converter {

int RunConverterProgram(qt_support::GuardedApplication& application) {
  qt_support::RunWindowProgram(application, [] { return std::make_unique<TForm1>(); });
  return 0;  // novarkgen always ends with 0
}

}  // namespace novark::converter
