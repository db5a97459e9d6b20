// Searches and steps with every one of their file calls failing in turn: the
// record cursor opens a record file, counts it, finds, steps, misses (both
// passes) and lists a prefecture, once for each N with the Nth system call of
// the file layer failing (EIO). Each answer is either the true one, the one a
// run without failures gives, or the cursor says a read failed
// (RecordCursor::status): a failed read never passes for the end of the file,
// a record not found or a shorter listing. A call interrupted by a signal
// (EINTR) is made again, and every answer is the true one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "common/file_status.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/record_files.h"
#include "tests/viewer/core/fake_viewer_window.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

using testing::FailingFileCalls;
using testing::Sj;

std::int64_t FindCity(RecordCursor& cursor, const std::string& text) {
  const SplitTerms terms = SplitInput(text);
  const FieldSelection fields = SelectFields(1, /*romaji=*/true);
  return cursor.FindFirst(MakeReadingQuery(fields.search_field, fields.second_field, terms.first,
                                           terms.second, terms.two_terms));
}

class Collect final : public ListingSink {
 public:
  void Listed(const FieldBuffer&) override {}
  void ListedLine(std::string_view line, std::int64_t nth) override {
    lines += std::to_string(nth) + ":" + std::string(line);
  }
  std::string lines;
};

// What each step answered, as text, up to the first step after which the
// cursor says a read failed ("failed" then ends the list).
std::vector<std::string> Steps(const std::string& path) {
  std::vector<std::string> answers;
  RecordCursor cursor;
  auto answered = [&](std::string answer) {
    if (!cursor.status().ok()) {
      answers.push_back("failed: " + cursor.status().ToString());
      return false;
    }
    answers.push_back(std::move(answer));
    return true;
  };
  auto on = [&](std::int64_t found) {
    return std::to_string(found) + " " + std::to_string(cursor.record()) + " " +
           cursor.line_buffer();
  };
  if (!cursor.Open(path)) {
    answers.push_back("failed: " + cursor.status().ToString());
    return answers;
  }
  if (!answered("complete " + std::to_string(cursor.complete()))) return answers;
  if (!answered("count " + std::to_string(cursor.CountRecords()))) return answers;
  if (!answered("find " + on(FindCity(cursor, "setagaya kasuya")))) return answers;
  if (!answered("next " + on(cursor.Next()))) return answers;
  if (!answered("previous " + on(cursor.Previous()))) return answers;
  if (!answered("previous " + on(cursor.Previous()))) return answers;
  if (!answered("catch-up " + std::to_string(cursor.CatchUp()))) return answers;
  // Found nowhere, as typed or as people type: two passes over the whole file.
  if (!answered("miss " + on(FindCity(cursor, "shinjuku")))) return answers;
  const bool sought = cursor.SeekPrefecture(Sj("東京都"), /*numbered=*/true);
  if (!answered("seek " + std::to_string(sought) + " " +
                std::to_string(cursor.prefecture_record()))) {
    return answers;
  }
  FieldBuffer fields;
  Collect listed;
  const ListingResult result = cursor.ListPrefecture(Sj("世田谷"), {}, fields, listed);
  answered("list " + std::to_string(result.count) + " " + listed.lines);
  return answers;
}

// A record file of several read blocks, so that a failed read can fall
// anywhere in a scan: 北海道's three records 1500 times, then 東京都's three.
const std::string& LongRecordFile() {
  static const std::string path = [] {
    std::vector<std::string> lines;
    const std::vector<std::string>& six = testing::TwoPrefectureLines();
    for (int i = 0; i < 1500; ++i) lines.insert(lines.end(), six.begin(), six.begin() + 3);
    lines.insert(lines.end(), six.begin() + 3, six.end());
    return testing::ConvertLines(lines);
  }();
  return path;
}

TEST(SearchUnderFailingFileCalls, EachAnswerIsTrueOrTheFailureIsSaid) {
  const std::string& path = LongRecordFile();

  std::vector<FileCall> calls;
  std::vector<std::string> truth;
  {
    FailingFileCalls counting(0);
    truth = Steps(path);
    calls = counting.calls();
  }
  ASSERT_EQ(truth.size(), 10u);
  for (const std::string& answer : truth) ASSERT_FALSE(answer.starts_with("failed")) << answer;
  EXPECT_EQ(truth[1], "count 4503");
  EXPECT_TRUE(truth[7].starts_with("miss -1 ")) << truth[7];

  const long total = static_cast<long>(calls.size());
  EXPECT_GT(std::count(calls.begin(), calls.end(), FileCall::kPread), 20);
  for (long n = 1; n <= total; ++n) {
    const std::string what = "call " + std::to_string(n) + " of " + std::to_string(total) + ": " +
                             std::string(FileCallName(calls[n - 1]));
    std::vector<std::string> answers;
    {
      FailingFileCalls faults(n);
      answers = Steps(path);
      ASSERT_TRUE(faults.failed()) << what;
      ASSERT_EQ(faults.failed_call(), calls[n - 1]) << what << ": every run makes the same calls";
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answers[i].starts_with("failed")) {
        EXPECT_EQ(i + 1, answers.size()) << what;
        EXPECT_NE(answers[i].find("Input/output error"), std::string::npos) << what;
        break;
      }
      EXPECT_EQ(answers[i], truth[i]) << what << ", step " << i << ": a wrong answer, unsaid";
    }
    // The same call interrupted by a signal is made again: the true answers.
    FailingFileCalls interrupted(n, EINTR);
    EXPECT_EQ(Steps(path), truth) << what << ", interrupted";
  }
}

TEST(ViewerOnAFailingRead, SaysSoWithTheReasonInsteadOfNotFound) {
  // /proc/self/mem opens as a regular file whose reads at 0 fail (EIO).
  testing::FakeViewerWindow window;
  Viewer viewer(window);
  ASSERT_TRUE(viewer.FormCreate("/proc/self/mem"));
  const std::string read_error =
      Sj("データファイルの読み込みエラー (Input/output error)\n再検索してください");
  ASSERT_EQ(window.messages, std::vector<std::string>{read_error});  // the count at start

  // A search whose scan fails: the failure, not 指定地域が見つかりません.
  const std::string& path = LongRecordFile();
  testing::FakeViewerWindow on_file;
  Viewer searching(on_file);
  ASSERT_TRUE(searching.FormCreate(path));
  on_file.messages.clear();
  searching.SplitSearchTerms("tiyoda");
  // The search's calls: a look at the name and the file, then the reads; the
  // first read of the file fails.
  {
    FailingFileCalls counting(0);
    searching.FindByReading(17, 18);
    long first_read = 0;
    for (std::size_t i = 0; i < counting.calls().size(); ++i) {
      if (counting.calls()[i] == FileCall::kPread) {
        first_read = static_cast<long>(i) + 1;
        break;
      }
    }
    ASSERT_GT(first_read, 0);
    on_file.messages.clear();
    FailingFileCalls failing(first_read);
    EXPECT_EQ(searching.FindByReading(17, 18), -1);
  }
  EXPECT_EQ(on_file.messages, std::vector<std::string>{read_error});
  EXPECT_EQ(searching.RecordNumber, 0);
  // The next search reads the file again and finds the record.
  on_file.messages.clear();
  EXPECT_EQ(searching.FindByReading(17, 18), 4503);
  EXPECT_TRUE(on_file.messages.empty());
}

}  // namespace
}  // namespace novark::viewer
