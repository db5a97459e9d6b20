// The program's start and end as a user sees them, in child processes: the
// single-instance guard, the missing data file, and the exit status.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/viewer/app/form_driver.h"

namespace novark::viewer {
namespace {

struct Child {
  pid_t pid = -1;
  int output = -1;  // the child's stdout, and its stderr when captured
};

// Starts `program` in `dir`. Its stderr goes to the pipe as well when
// `capture_stderr` is set, otherwise to /dev/null (Qt's own warnings).
Child Start(const char* program, std::vector<std::string> args, const std::string& dir,
            bool capture_stderr = false) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    if (capture_stderr) {
      ::dup2(pipe_fds[1], STDERR_FILENO);
    } else {
      const int null_fd = ::open("/dev/null", O_WRONLY);
      ::dup2(null_fd, STDERR_FILENO);
    }
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  return {pid, pipe_fds[0]};
}

// The next line of output without its LF; empty at the end of the output.
std::string ReadLine(const Child& child) {
  std::string line;
  char c;
  while (::read(child.output, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

std::string ReadAll(const Child& child) {
  std::string all;
  char buf[256];
  for (ssize_t n; (n = ::read(child.output, buf, sizeof buf)) > 0;) all.append(buf, n);
  return all;
}

// The exit status, or 128 + the signal that ended the child.
int Wait(Child& child) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  ::close(child.output);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string MakeTempDir() {
  char pattern[] = "/tmp/novark-startup-XXXXXX";
  return ::mkdtemp(pattern) != nullptr ? pattern : "";
}

class Startup : public testing::Test {
 protected:
  void SetUp() override {
    // A runtime directory of its own keeps the guard away from a novark the
    // user may have open.
    runtime_dir_ = MakeTempDir();
    ASSERT_FALSE(runtime_dir_.empty());
    ::setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
    // Nor may a record file in the user's own data folder stand in for a
    // missing one: the user folder is <runtime_dir_>/novark, which is never made.
    ::setenv("XDG_DATA_HOME", runtime_dir_.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    data_dir_ = ConvertLinesIntoTempDir(
        {R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢",0,0,1,0,0,0)",
         R"(13112,"158  ","1580082","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ﾄﾄﾞﾛｷ","東京都","世田谷区","等々力",0,0,1,0,0,0)"});
    ASSERT_FALSE(data_dir_.empty());
    empty_dir_ = MakeTempDir();
  }
  void TearDown() override {
    for (const std::string& dir : {runtime_dir_, data_dir_, empty_dir_}) {
      if (!dir.empty()) std::filesystem::remove_all(dir);
    }
  }

  std::string runtime_dir_;
  std::string data_dir_;  // holds "NOVARK2.CSV", as the converter names it
  std::string empty_dir_;
};

TEST_F(Startup, SecondCopyEndsWithStatusOneWhileTheFirstRunsAndANewStartWorksAfterIt) {
  Child first = Start(NOVARK_PROBE, {"stay"}, data_dir_);
  ASSERT_EQ(ReadLine(first), "shown");

  Child second = Start(NOVARK_BINARY, {}, data_dir_, /*capture_stderr=*/true);
  EXPECT_EQ(ReadAll(second), "") << "a second copy must show nothing";
  EXPECT_EQ(Wait(second), 1);
  EXPECT_EQ(::waitpid(first.pid, nullptr, WNOHANG), 0) << "the first copy ended";

  // The first copy dies without cleaning up; the system drops its guard.
  ::kill(first.pid, SIGKILL);
  EXPECT_EQ(Wait(first), 128 + SIGKILL);

  Child third = Start(NOVARK_PROBE, {"button1"}, data_dir_);
  EXPECT_EQ(ReadAll(third), "shown\nexit 0\n");
  EXPECT_EQ(Wait(third), 0);
}

TEST_F(Startup, MissingDataFileShowsOnlyItsMessageAndEndsWithStatusOne) {
  Child child = Start(NOVARK_PROBE, {"close"}, empty_dir_);
  EXPECT_EQ(ReadAll(child), "message: novark2.csv File Open Error\nexit 1\n");
  EXPECT_EQ(Wait(child), 1);

  // A folder of that name is no data file either.
  std::filesystem::create_directory(empty_dir_ + "/novark2.csv");
  child = Start(NOVARK_PROBE, {"close"}, empty_dir_);
  EXPECT_EQ(ReadAll(child), "message: novark2.csv File Open Error\nexit 1\n");
  EXPECT_EQ(Wait(child), 1);
}

TEST_F(Startup, EmptyDataFileOpensTheWindowAsUsual) {
  std::ofstream(empty_dir_ + "/NOVARK2.CSV").close();
  Child child = Start(NOVARK_PROBE, {"button1"}, empty_dir_);
  EXPECT_EQ(ReadAll(child), "shown\nexit 0\n");
  EXPECT_EQ(Wait(child), 0);
}

TEST_F(Startup, ClosingByButton1OrTheTitleBarEndsWithStatusZero) {
  for (const char* how : {"button1", "close"}) {
    Child child = Start(NOVARK_PROBE, {how}, data_dir_);
    EXPECT_EQ(ReadAll(child), "shown\nexit 0\n") << how;
    EXPECT_EQ(Wait(child), 0) << how;
  }
}

TEST_F(Startup, EscapingExceptionIsShownWithItsTextAndEndsWithStatusZero) {
  Child child = Start(NOVARK_PROBE, {"throw"}, data_dir_);
  EXPECT_EQ(ReadAll(child), "shown\nmessage: probe failure\nexit 0\n");
  EXPECT_EQ(Wait(child), 0);
}

}  // namespace
}  // namespace novark::viewer
