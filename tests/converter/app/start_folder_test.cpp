// Where novarkgen works: in the folder it is started in, or, with
// --user-folder (as the desktop entry starts it), in $XDG_DATA_HOME/novark,
// which it creates. Runs the real program in child processes; each is ended
// once it works in the folder expected, since the window would wait for a
// user.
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

TEST(NovarkgenStart, AUserFolderThatCannotBeMadeLeavesItInTheFolderItWasStartedIn) {
  testing::TempDir root;
  const fs::path started_in = root.path() / "home";
  fs::create_directory(started_in);
  testing::WriteFile(root.file("not-a-folder"), "x");

  EXPECT_TRUE(
      RunUntilWorkingIn(started_in, {"--user-folder"}, root.file("not-a-folder"), started_in));
}

}  // namespace
}  // namespace novark::converter
