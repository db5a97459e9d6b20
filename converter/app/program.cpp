#include "converter/app/program.h"

#include <memory>

#include "converter/app/form1.h"
#include "converter/app/message_box.h"

namespace novark::converter {

TForm1* Form1 = nullptr;

int RunConverterProgram(GuardedApplication& application) {
  try {
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    application.Run();
    Form1 = nullptr;
  } catch (...) {
    Form1 = nullptr;  // the form is gone by now
    ShowMessageBox(nullptr, ErrorText(std::current_exception()));
  }
  return 0;
}

}  // namespace novark::converter
