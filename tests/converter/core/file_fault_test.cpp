// A conversion with every one of its file calls failing in turn: start-up,
// Enter and Execute run once for each N, with the Nth system call of the file
// layer failing (EIO), and whatever fails, nothing is lost and no failure
// passes as a success:
//   - the run says 変換修正完了 only when the record file is the whole new
//     one; otherwise the record file is the previous one byte for byte, and
//     the window was told something;
//   - no temporary file is left, unless the failed call was the removal of
//     one (then nothing could remove it);
//   - a failure of the system that ends the run carries its call and errno
//     up to the message: "(Input/output error)";
//   - the same call interrupted by a signal (EINTR) is made again, and the
//     run is the one without failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_status.h"
#include "common/sjis.h"
#include "converter/core/converter_session.h"
#include "converter/core/texts.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::FailingFileCalls;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class FakeWindow final : public ConverterWindow {
 public:
  explicit FakeWindow(std::string input) : input_(std::move(input)) {}
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view text) override { messages.push_back(sjis::ToUtf8(text)); }
  void SetStatusText(std::string_view text) override { status = sjis::ToUtf8(text); }
  void SetExecuteEnabled(bool) override {}
  std::string InputNameText() override { return input_; }
  void ShowState(ConverterState) override {}

  std::vector<std::string> messages;
  std::string status;

 private:
  std::string input_;
};

const std::string kEarlier = "an earlier record file\r\n\x1A\x1A\x1A\x1A";

// What one run left and showed.
struct Attempt {
  std::vector<FileCall> calls;  // the layer's calls, the failed one included
  std::vector<std::string> messages;
  std::string status;
  ConversionOutcome outcome;
  std::string record_file;
  std::vector<std::string> leftovers;  // names beside the input and the record file
};

// Start-up, Enter and Execute over the input `name` holding `bytes`, in a
// fresh folder with an earlier record file, the layer's call `fail_at`
// failing (0: none).
Attempt Convert(const std::string& name, const std::string& bytes, long fail_at,
                int sys_error = EIO) {
  TempDir dir;
  WriteFile(dir.file(name), bytes);
  WriteFile(dir.file("NOVARK2.CSV"), kEarlier);
  FakeWindow window(dir.file(name));
  Attempt run;
  {
    FailingFileCalls faults(fail_at, sys_error);
    Converter converter{dir.file("NOVARK2.CSV")};
    converter.FormCreate(window);
    converter.Edit1KeyDown(window, kEnterKey);
    converter.Button1Click(window);
    run.outcome = converter.last_outcome();
    run.calls = faults.calls();
  }
  run.messages = window.messages;
  run.status = window.status;
  run.record_file = ReadFile(dir.file("NOVARK2.CSV"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string leftover = entry.path().filename().string();
    if (leftover != name && leftover != "NOVARK2.CSV") run.leftovers.push_back(leftover);
  }
  return run;
}

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(NOVARK_TEST_DATA) + "/" + name);
}

bool Makes(const std::vector<FileCall>& calls, FileCall call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(ConversionUnderFailingFileCalls, NothingIsLostAndNoFailurePassesAsSuccess) {
  // A list long enough for several reads and writes of the streams' blocks,
  // and the zip as downloaded, whose archive the layer opens, dups and stats.
  std::string long_list;
  while (long_list.size() < 300 * 1024) long_list += Fixture("ken_all_head.csv");
  struct Input {
    std::string name;
    std::string bytes;
  };
  const Input inputs[] = {
      {"KEN_ALL.CSV", long_list},
      {"ken_all.zip", Fixture("ken_all_head_stored.zip")},
  };
  const std::string done(texts::kConversionDone);
  for (const Input& input : inputs) {
    // The clean run: what a finished conversion leaves, and the calls it makes.
    const Attempt clean = Convert(input.name, input.bytes, 0);
    ASSERT_EQ(clean.messages.back(), done) << input.name;
    ASSERT_NE(clean.record_file, kEarlier);
    for (FileCall call :
         {FileCall::kOpen, FileCall::kPread, FileCall::kWrite, FileCall::kFsync, FileCall::kClose,
          FileCall::kRename, FileCall::kFstat, FileCall::kLstat, FileCall::kUnlink,
          input.name == "ken_all.zip" ? FileCall::kDup : FileCall::kRead}) {
      EXPECT_TRUE(Makes(clean.calls, call)) << input.name << " makes no " << FileCallName(call);
    }
    // The calls whose failure must end the run: every read of the input,
    // every write, sync and rename of the new record file.
    const auto rename = std::find(clean.calls.begin(), clean.calls.end(), FileCall::kRename);
    auto must_fail = [&](long n) {
      const FileCall call = clean.calls[n - 1];
      return call == FileCall::kRead || call == FileCall::kPread || call == FileCall::kWrite ||
             call == FileCall::kFstat || call == FileCall::kDup || call == FileCall::kRename ||
             (call == FileCall::kFsync && clean.calls.begin() + (n - 1) < rename);
    };

    const long total = static_cast<long>(clean.calls.size());
    for (long n = 1; n <= total; ++n) {
      const FileCall failing = clean.calls[n - 1];
      const std::string what = input.name + ", call " + std::to_string(n) + " of " +
                               std::to_string(total) + ": " + std::string(FileCallName(failing));
      const Attempt run = Convert(input.name, input.bytes, n);
      ASSERT_GE(static_cast<long>(run.calls.size()), n) << what;
      ASSERT_EQ(run.calls[n - 1], failing) << what << ": every run makes the same calls";

      if (std::find(run.messages.begin(), run.messages.end(), done) != run.messages.end()) {
        // Only a call whose failure cannot harm the new file may fail
        // unseen: a check's look at a name, closing what was only read,
        // the folder's sync once the new file is in place.
        EXPECT_FALSE(must_fail(n)) << what << ": failed, yet the run went on to the end";
        EXPECT_EQ(run.outcome.result, ConversionResult::kCompleted) << what;
        EXPECT_TRUE(run.record_file == clean.record_file) << what << ": said done, file differs";
      } else {
        EXPECT_TRUE(run.record_file == kEarlier) << what << ": the previous record file is lost";
        EXPECT_FALSE(run.messages.empty()) << what << ": a failure without a word";
        // No count of records on the status line (the edition's words may stand).
        EXPECT_EQ(run.status.find(texts::kRecordCountPrefix), std::string::npos)
            << what << ": " << run.status;
      }
      if (!run.outcome.status.ok()) {
        // The reason reached the outcome and the message as it was.
        EXPECT_EQ(run.outcome.status.call(), failing) << what;
        EXPECT_EQ(run.outcome.status.sys_error(), EIO) << what;
        ASSERT_FALSE(run.messages.empty()) << what;
        EXPECT_NE(run.messages.back().find(" (Input/output error)"), std::string::npos)
            << what << ": " << run.messages.back();
      }
      if (failing == FileCall::kUnlink) {
        EXPECT_LE(run.leftovers.size(), 1u) << what;  // nothing could remove it
      } else {
        EXPECT_TRUE(run.leftovers.empty()) << what << ": " << run.leftovers.front();
      }

      // The same call interrupted by a signal is made again: the run is the
      // clean one.
      const Attempt interrupted = Convert(input.name, input.bytes, n, EINTR);
      EXPECT_EQ(interrupted.messages, clean.messages) << what << ", interrupted";
      EXPECT_TRUE(interrupted.record_file == clean.record_file) << what << ", interrupted";
      EXPECT_TRUE(interrupted.leftovers.empty()) << what << ", interrupted";
    }
  }
}

}  // namespace
}  // namespace novark::converter
