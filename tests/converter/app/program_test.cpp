// novarkgen as a whole program: start-up, the event loop until the window is
// closed, the exit status, and the guard that shows an escaped exception.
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

namespace novark::converter {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ConverterProgramTest : public ::testing::Test {
 protected:
  GuardedApplication& application_ = testing::TestApplication();
  testing::TempWorkingDirectory directory_;
  testing::RecordedMessageBoxes boxes_;
};

// Closes the form as soon as the loop runs, noting whether it was on screen.
void CloseFormOnceShown(bool* was_visible) {
  QTimer::singleShot(0, [was_visible] {
    *was_visible = Form1 != nullptr && Form1->isVisible();
    if (Form1) Form1->close();
  });
}

TEST_F(ConverterProgramTest, RunsUntilTheWindowIsClosedAndEndsWithZero) {
  bool was_visible = false;
  CloseFormOnceShown(&was_visible);

  EXPECT_EQ(RunConverterProgram(application_), 0);
  EXPECT_TRUE(was_visible);
  EXPECT_EQ(Form1, nullptr);
  EXPECT_THAT(boxes_.texts(), IsEmpty());
  EXPECT_FALSE(fs::exists("NOVARK2.CSV")) << "no run: no record file is made";
}

TEST_F(ConverterProgramTest, OutputOpenErrorComesBeforeTheWindowWhichStillOpens) {
  fs::create_directory("NOVARK2.CSV");
  bool was_visible = false;
  CloseFormOnceShown(&was_visible);

  EXPECT_EQ(RunConverterProgram(application_), 0);
  ASSERT_THAT(boxes_.texts(), ElementsAre(testing::FromUtf8(texts::kOutputOpenError)));
  EXPECT_FALSE(boxes_.shown()[0].any_window_visible);
  EXPECT_TRUE(was_visible);
}

struct EscapeCase {
  const char* name;
  void (*thrower)();
  const char* shown;  // UTF-8
};

class ConverterProgramGuardTest : public ConverterProgramTest,
                                  public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(ConverterProgramGuardTest, ExceptionFromAHandlerIsShownAfterTheLoopAndEndsWithZero) {
  QTimer::singleShot(0, GetParam().thrower);

  EXPECT_EQ(RunConverterProgram(application_), 0);
  ASSERT_THAT(boxes_.texts(), ElementsAre(QString::fromUtf8(GetParam().shown)));
  EXPECT_FALSE(boxes_.shown()[0].any_window_visible) << "the loop and its window are gone";
  EXPECT_EQ(Form1, nullptr);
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
