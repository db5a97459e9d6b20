// novarkgen as a whole program: start-up, the event loop until the window is
// closed, the exit status, and the guard that shows an escaped exception.
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "converter/app/form1.h"
#include "converter/app/program.h"
#include "converter/core/texts.h"
#include "tests/converter/app/test_support.h"
#include "tests/support/message_boxes.h"
#include "tests/support/shown_window.h"

namespace novark::converter {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ConverterProgramTest : public ::testing::Test {
 protected:
  // Runs the program; the form, once shown and while it lives, is in form_.
  int Run() {
    const novark::testing::ShownWindow shown("Form1", [this](QWidget& form) {
      form_ = &form;
      if (!close_once_shown_) return;
      was_visible_ = form.isVisible();
      form.close();
    });
    return RunConverterProgram(application_);
  }

  qt_support::GuardedApplication& application_ = testing::TestApplication();
  testing::TempWorkingDirectory directory_;
  novark::testing::MessageBoxes boxes_;
  QPointer<QWidget> form_;
  bool close_once_shown_ = true;
  bool was_visible_ = false;
};

TEST_F(ConverterProgramTest, RunsUntilTheWindowIsClosedAndEndsWithZero) {
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(was_visible_);
  EXPECT_EQ(form_, nullptr);
  EXPECT_THAT(boxes_.texts(), IsEmpty());
  EXPECT_FALSE(fs::exists("NOVARK2.CSV")) << "no run: no record file is made";
}

TEST_F(ConverterProgramTest, OutputOpenErrorComesBeforeTheWindowWhichStillOpens) {
  fs::create_directory("NOVARK2.CSV");
  EXPECT_EQ(Run(), 0);
  ASSERT_THAT(boxes_.texts(),
              ElementsAre(testing::FromUtf8("指定フアイルがオ－プンできません (Is a directory)\n") +
                          testing::InWorkingDirectory("NOVARK2.CSV")));
  EXPECT_FALSE(boxes_.shown()[0].other_window_visible);
  EXPECT_TRUE(was_visible_);
}

struct EscapeCase {
  const char* name;
  void (*thrower)();
  const char* shown;  // UTF-8
};

class ConverterProgramGuardTest : public ConverterProgramTest,
                                  public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(ConverterProgramGuardTest, ExceptionFromAHandlerIsShownAfterTheLoopAndEndsWithZero) {
  close_once_shown_ = false;
  QTimer::singleShot(0, GetParam().thrower);

  EXPECT_EQ(Run(), 0);
  ASSERT_THAT(boxes_.texts(), ElementsAre(QString::fromUtf8(GetParam().shown)));
  EXPECT_FALSE(boxes_.shown()[0].other_window_visible) << "the loop and its window are gone";
  EXPECT_EQ(form_, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, ConverterProgramGuardTest,
    ::testing::Values(EscapeCase{"StdException",
                                 [] { throw std::runtime_error("メモリが足りません"); },
                                 "メモリが足りません"},
                      EscapeCase{"OtherObject", [] { throw 42; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace novark::converter
