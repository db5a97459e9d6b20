// Where novarkgen works: in the folder it is started in, or, with
// --user-folder (as the desktop entry starts it), in $XDG_DATA_HOME/novark,
// which it creates. Runs the real program in child processes; each is ended
// once it works in the folder expected, since the window would wait for a
// user.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

namespace fs = std::filesystem;

// The working folder of process `pid`, or an empty path.
fs::path WorkingFolder(pid_t pid) {
  std::error_code error;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", error);
}

// Starts novarkgen in `dir` with the arguments and XDG_DATA_HOME and waits (at
// most ten seconds) until it works in `expected`: its working folder is that
// folder, and the start's check that a record file can be created there has
// touched it (made it, or changed its modification time). Ends it, and says
// whether that happened.
bool RunUntilWorkingIn(const fs::path& dir, std::vector<std::string> args,
                       const std::string& xdg_data_home, const fs::path& expected) {
  std::error_code error;
  const auto before = fs::last_write_time(expected, error);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("XDG_DATA_HOME", xdg_data_home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> argv{const_cast<char*>(NOVARKGEN_BINARY)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(NOVARKGEN_BINARY, argv.data());
    ::_exit(127);
  }
  auto working_there = [&] {
    std::error_code e;
    const auto now = fs::last_write_time(expected, e);
    return !e && now != before && WorkingFolder(pid) == expected;
  };
  bool seen = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(seen = working_there()) && std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return seen;
}

TEST(NovarkgenStart, WorksInTheUsersDataFolderOnlyWhenAskedTo) {
  testing::TempDir root;
  const fs::path started_in = root.path() / "home";
  const fs::path data_home = root.path() / "data";  // missing: novarkgen makes it
  fs::create_directory(started_in);

  ASSERT_TRUE(
      RunUntilWorkingIn(started_in, {"--user-folder"}, data_home.string(), data_home / "novark"));
  EXPECT_FALSE(fs::exists(started_in / "NOVARK2.CSV"));
  EXPECT_EQ(fs::status(data_home / "novark").permissions() & fs::perms::all, fs::perms::owner_all);

  fs::remove_all(data_home);
  ASSERT_TRUE(RunUntilWorkingIn(started_in, {}, data_home.string(), started_in));
  EXPECT_FALSE(fs::exists(data_home));
}

// $XDG_DATA_HOME naming a file: the folder cannot be made. novarkgen stays
// where it was started, touches nothing there, and says why in the window
// (ConverterSession.AFolderThatCannotBeEnteredIsSaidAndNoRunCanStart) and
// on stderr.
TEST(NovarkgenStart, AUserFolderThatCannotBeMadeIsSaidAndNothingIsWritten) {
  testing::TempDir root;
  const fs::path started_in = root.path() / "home";
  fs::create_directory(started_in);
  testing::WriteFile(root.file("not-a-folder"), "x");

  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err[1], 2);
    if (::chdir(started_in.c_str()) != 0) ::_exit(126);
    ::setenv("XDG_DATA_HOME", root.file("not-a-folder").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::execl(NOVARKGEN_BINARY, NOVARKGEN_BINARY, "--user-folder", nullptr);
    ::_exit(127);
  }
  ::close(err[1]);
  std::string said;
  pollfd ready{err[0], POLLIN, 0};
  char buffer[1024];
  while (said.find('\n') == std::string::npos && ::poll(&ready, 1, 10'000) == 1) {
    const ssize_t got = ::read(err[0], buffer, sizeof buffer);
    if (got <= 0) break;
    said.append(buffer, static_cast<std::size_t>(got));
  }
  const fs::path working = WorkingFolder(pid);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(err[0]);

  EXPECT_EQ(said.substr(0, said.find('\n')), "novarkgen: ユーザーのデータフォルダ(" +
                                                 root.file("not-a-folder") +
                                                 "/novark)を使えません (Not a directory)")
      << said;
  EXPECT_EQ(working, started_in);
  EXPECT_TRUE(fs::is_empty(started_in)) << "no check, no trial file where it was started";
}

}  // namespace
}  // namespace novark::converter
