// The program's start and end as a user sees them, in child processes: the
// single-instance guard, the missing data file, and the exit status.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

// The next line, or "(nothing within N ms)" when none comes in time.
std::string ReadLineWithin(const Child& child, int ms) {
  pollfd fd{child.output, POLLIN, 0};
  if (::poll(&fd, 1, ms) != 1) return "(nothing within " + std::to_string(ms) + " ms)";
  return ReadLine(child);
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

TEST_F(Startup, SecondCopyBringsTheRunningWindowToTheFrontAndEndsWithStatusOne) {
  Child first = Start(NOVARK_PROBE, {"minimize"}, data_dir_);
  ASSERT_EQ(ReadLine(first), "shown");

  Child second = Start(NOVARK_BINARY, {}, data_dir_, /*capture_stderr=*/true);
  EXPECT_EQ(ReadAll(second), "") << "a second copy shows nothing of its own";
  EXPECT_EQ(Wait(second), 1);
  EXPECT_EQ(ReadLineWithin(first, 5000), "raised normal") << "restored from minimised";

  // Again, with the window already in front.
  second = Start(NOVARK_BINARY, {}, data_dir_, /*capture_stderr=*/true);
  EXPECT_EQ(Wait(second), 1);
  EXPECT_EQ(ReadLineWithin(first, 5000), "raised normal");
  EXPECT_EQ(::waitpid(first.pid, nullptr, WNOHANG), 0) << "the first copy ended";
  ::kill(first.pid, SIGKILL);
  Wait(first);
}

// A socket's name holds at most 107 bytes: a runtime folder too deep for
// "DoubleOpenChk.socket" gets a short name, and the running window still comes
// to the front; one too deep for any name leaves the second copy without an
// answer, and it says that novark runs already (stderr, then a box).
TEST_F(Startup, RuntimeFolderTooDeepForTheSocketNameIsNeverASilentEnd) {
  struct Case {
    std::size_t folder_length;
    const char* second_says;  // its first line on stderr, or "" for nothing
    const char* first_says;
  };
  const Case cases[] = {
      {92, "", "raised normal"},
      {100, "novark: novarkはすでに起動しています", "(nothing within 2000 ms)"},
  };
  for (const Case& c : cases) {
    std::string deep = runtime_dir_;
    while (deep.size() < c.folder_length) {
      deep += "/" + std::string(std::min<std::size_t>(30, c.folder_length - deep.size()), 'd');
      ::mkdir(deep.c_str(), 0700);
    }
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    Child first = Start(NOVARK_PROBE, {"stay"}, data_dir_);
    ASSERT_EQ(ReadLine(first), "shown") << c.folder_length;
    Child second = Start(NOVARK_BINARY, {}, data_dir_, /*capture_stderr=*/true);
    if (c.second_says[0] == '\0') {
      EXPECT_EQ(ReadAll(second), "") << c.folder_length;
    } else {
      // The box waits for the user: the line is read and the copy ended.
      std::string said;
      for (int lines = 0; said.empty() && lines < 20; ++lines) {
        const std::string line = ReadLineWithin(second, 10000);
        if (line.starts_with("novark:") || line.starts_with("(nothing")) said = line;
      }
      EXPECT_EQ(said, c.second_says) << c.folder_length;
      ::kill(second.pid, SIGKILL);
    }
    Wait(second);
    EXPECT_EQ(ReadLineWithin(first, 2000), c.first_says) << c.folder_length;
    ::kill(first.pid, SIGKILL);
    Wait(first);
  }
  ::setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
}

TEST_F(Startup, MissingDataFileShowsOnlyItsMessageWithWhereItLookedAndEndsWithStatusOne) {
  // The folders looked in, in their order: the working folder, the user's
  // data folder, the packaged one beside the program.
  const std::string packaged =
      (std::filesystem::path(NOVARK_PROBE).parent_path() / "../share/novark").lexically_normal();
  const std::string where = "次のフォルダを探しました:\n" + empty_dir_ + "\n" + runtime_dir_ +
                            "/novark\n" + packaged + "\n";
  Child child = Start(NOVARK_PROBE, {"close"}, empty_dir_);
  EXPECT_EQ(ReadAll(child), "message: novark2.csv File Open Error\n" + where + "exit 1\n");
  EXPECT_EQ(Wait(child), 1);

  // The same on stderr.
  child = Start(NOVARK_PROBE, {"close"}, empty_dir_, /*capture_stderr=*/true);
  std::string said = ReadAll(child);
  EXPECT_EQ(Wait(child), 1);
  for (const std::string& line : std::vector<std::string>{
           "novark: novark2.csv File Open Error\n", "novark: 次のフォルダを探しました:\n",
           "novark: " + empty_dir_ + "\n", "novark: " + packaged + "\n"}) {
    EXPECT_NE(said.find(line), std::string::npos) << line << " in " << said;
  }

  // A folder of that name is no data file either; the message names it.
  std::filesystem::create_directory(empty_dir_ + "/novark2.csv");
  child = Start(NOVARK_PROBE, {"close"}, empty_dir_);
  EXPECT_EQ(ReadAll(child),
            "message: novark2.csv File Open Error\n次のファイルを開けませんでした:\n" + empty_dir_ +
                "/novark2.csv\nexit 1\n");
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

// Two more local users, in child processes started through setpriv: the one
// whose copy of novark must run (kUser) and one who does not mean well
// (kOther). Neither has a runtime folder, so the guard uses the user's own
// cache folder ~/.cache/novark.
// Each test has user ids of its own, so that tests run side by side never
// share a folder.
class StartupAmongUsers : public Startup, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  const int kUser = GetParam().first;
  const int kOther = GetParam().second;

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv here";
    Startup::SetUp();
    for (const std::string& dir : {data_dir_, empty_dir_}) ::chmod(dir.c_str(), 0755);
    for (int uid : {kUser, kOther}) {
      std::filesystem::remove_all(InTmp(uid));
      std::filesystem::remove_all(Home(uid));
      ::mkdir(Home(uid).c_str(), 0700);
      if (::chown(Home(uid).c_str(), static_cast<uid_t>(uid), static_cast<gid_t>(uid)) != 0) {
        GTEST_SKIP() << "cannot give a home folder to uid " << uid;
      }
    }
  }
  void TearDown() override {
    if (::geteuid() == 0) {
      for (int uid : {kUser, kOther}) {
        std::filesystem::remove_all(InTmp(uid));
        std::filesystem::remove_all(Home(uid));
      }
    }
    Startup::TearDown();
  }

  // The guard's folder, and the name in /tmp anyone may take first.
  static std::string Folder(int uid) { return Home(uid) + "/.cache/novark"; }
  static std::string InTmp(int uid) { return "/tmp/novark-" + std::to_string(uid); }
  static std::string Home(int uid) { return "/tmp/novark-home-" + std::to_string(uid); }

  // Starts `program args` as `uid`, without a runtime folder.
  Child StartAs(int uid, const std::string& program, std::vector<std::string> args,
                bool capture_stderr = false) {
    std::vector<std::string> argv = {"--reuid=" + std::to_string(uid),
                                     "--regid=" + std::to_string(uid),
                                     "--clear-groups",
                                     "/usr/bin/env",
                                     "-u",
                                     "XDG_RUNTIME_DIR",
                                     "-u",
                                     "XDG_CACHE_HOME",
                                     "HOME=" + Home(uid),
                                     program};
    argv.insert(argv.end(), args.begin(), args.end());
    return Start("/usr/bin/setpriv", argv, data_dir_, capture_stderr);
  }
  // Runs a shell command as `uid` and returns its status.
  int ShellAs(int uid, const std::string& command) {
    Child child = StartAs(uid, "/bin/sh", {"-c", command + " 2>/dev/null"});
    ReadAll(child);
    return Wait(child);
  }
};

using FolderMadeFirst = StartupAmongUsers;
TEST_P(FolderMadeFirst, ByAnotherUserNeitherKeepsTheUserOutNorLetsASecondCopyStart) {
  // The other user makes the name in /tmp first, open to everyone, with a
  // lock file in it: formerly this let any number of copies start.
  ASSERT_EQ(ShellAs(kOther, "mkdir -m 0777 " + InTmp(kUser) + " && touch " + InTmp(kUser) +
                                "/DoubleOpenChk.lock && chmod 0666 " + InTmp(kUser) +
                                "/DoubleOpenChk.lock"),
            0);

  // The user's copy starts all the same, its lock in the user's own cache
  // folder, which only the user can use.
  Child first = StartAs(kUser, NOVARK_PROBE, {"stay"});
  ASSERT_EQ(ReadLine(first), "shown") << "the other user's folder kept this user out";
  const std::string own = Folder(kUser);
  struct stat st {};
  ASSERT_EQ(::lstat((own + "/DoubleOpenChk.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, static_cast<uid_t>(kUser));
  ASSERT_EQ(::lstat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_NE(ShellAs(kOther, "exec 3>>" + own + "/DoubleOpenChk.lock"), 0);

  // A second copy of the user ends, and still does once the other user has
  // removed the folder in /tmp: formerly it then took a new lock there, and
  // two copies ran.
  for (const char* when : {"folder in /tmp there", "folder in /tmp removed"}) {
    Child second = StartAs(kUser, NOVARK_BINARY, {});
    ReadAll(second);
    EXPECT_EQ(Wait(second), 1) << when;
    ASSERT_EQ(ShellAs(kOther, "rm -rf " + InTmp(kUser)), 0);
  }
  EXPECT_EQ(::waitpid(first.pid, nullptr, WNOHANG), 0) << "the first copy ended";
  ::kill(first.pid, SIGKILL);
  Wait(first);
}

using AnotherUser = StartupAmongUsers;
TEST_P(AnotherUser, CanNeitherTakeTheLockNorKeepTheUserOut) {
  // The other user's own copy runs first; it has a folder of its own.
  Child others = StartAs(kOther, NOVARK_PROBE, {"stay"});
  ASSERT_EQ(ReadLine(others), "shown");

  Child first = StartAs(kUser, NOVARK_PROBE, {"stay"});
  ASSERT_EQ(ReadLine(first), "shown") << "the other user's copy kept this one out";
  struct stat st {};
  ASSERT_EQ(::lstat(Folder(kUser).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, static_cast<uid_t>(kUser));
  EXPECT_EQ(st.st_mode & 07777, 0700u);

  // The other user can neither open, replace nor remove the lock.
  const std::string lock = Folder(kUser) + "/DoubleOpenChk.lock";
  EXPECT_NE(ShellAs(kOther, "exec 3>>" + lock), 0);
  EXPECT_NE(ShellAs(kOther, "rm -rf " + Folder(kUser)), 0);
  EXPECT_NE(ShellAs(kOther, "mv " + Folder(kUser) + " /tmp/novark-moved"), 0);
  EXPECT_NE(ShellAs(kOther, "ln -s /tmp " + Folder(kUser) + "/x"), 0);

  // And the guard still stops the user's second copy.
  Child second = StartAs(kUser, NOVARK_BINARY, {});
  ReadAll(second);
  EXPECT_EQ(Wait(second), 1);
  EXPECT_EQ(ReadLineWithin(first, 5000), "raised normal");

  for (Child* child : {&first, &others}) {
    ::kill(child->pid, SIGKILL);
    Wait(*child);
  }
}

// The other user of the second test is nobody, who has a name; of the first,
// a user id without one.
INSTANTIATE_TEST_SUITE_P(Uids, FolderMadeFirst, testing::Values(std::pair{65532, 65533}));
INSTANTIATE_TEST_SUITE_P(Uids, AnotherUser, testing::Values(std::pair{65531, 65534}));

}  // namespace
}  // namespace novark::viewer
