// The window tests' fixture on the real list: the list is converted once per
// test suite into a folder of its own, and each test gets a fresh novark
// window on it, shown, whose message boxes are recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/message_boxes.h"
#include "tests/viewer/app/form_driver.h"
#include "viewer/app/form1.h"
#include "viewer/core/data_file_location.h"

namespace novark::viewer {

class RealListWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_dir_ = new std::string(ConvertIntoTempDir(NOVARK_REAL_LIST));
  }
  static void TearDownTestSuite() {
    if (!data_dir_->empty()) std::filesystem::remove_all(*data_dir_);
    delete data_dir_;
    data_dir_ = nullptr;
  }

  void SetUp() override {
    ASSERT_FALSE(data_dir_->empty()) << "the real list did not convert";
    form_ = std::make_unique<TForm1>();
    ASSERT_TRUE(form_->Create(LocateDataFile({*data_dir_, "", ""}).path));
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  static inline std::string* data_dir_ = nullptr;
  // Declared before the form, so destroyed after it: the boxes the form
  // raises while it goes are still recorded. The form goes with any dialog
  // still open, as when the window is closed first.
  novark::testing::MessageBoxes messages_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace novark::viewer
