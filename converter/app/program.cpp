#include "converter/app/program.h"

#include <memory>

#include "converter/app/form1.h"

namespace novark::converter {

int RunConverterProgram(qt_support::GuardedApplication& application, std::string folder_problem) {
  qt_support::RunWindowProgram(application, [&folder_problem] {
    return std::make_unique<TForm1>(nullptr, std::move(folder_problem));
  });
  return 0;  // novarkgen always ends with 0
}

}  // namespace novark::converter
