// Where novarkgen works: in the folder it is started in, or, with
// --user-folder (as the desktop entry starts it), in $XDG_DATA_HOME/novark,
// which it creates. Runs the real program in child processes; each is ended
// once its output file has appeared, since the window would wait for a user.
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

// Starts novarkgen in `dir` with the arguments and XDG_DATA_HOME, waits until
// `expected` exists (at most ten seconds), ends it, and says whether it
// appeared.
bool RunUntilCreated(const fs::path& dir, std::vector<std::string> args,
                     const std::string& xdg_data_home, const fs::path& expected) {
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
  bool appeared = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(appeared = fs::exists(expected)) && std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return fs::exists(expected);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return appeared;
}

TEST(NovarkgenStart, WorksInTheUsersDataFolderOnlyWhenAskedTo) {
  testing::TempDir root;
  const fs::path started_in = root.path() / "home";
  const fs::path data_home = root.path() / "data";  // missing: novarkgen makes it
  fs::create_directory(started_in);

  ASSERT_TRUE(RunUntilCreated(started_in, {"--user-folder"}, data_home.string(),
                              data_home / "novark" / "NOVARK2.CSV"));
  EXPECT_FALSE(fs::exists(started_in / "NOVARK2.CSV"));
  EXPECT_EQ(fs::status(data_home / "novark").permissions() & fs::perms::all, fs::perms::owner_all);

  fs::remove_all(data_home);
  ASSERT_TRUE(RunUntilCreated(started_in, {}, data_home.string(), started_in / "NOVARK2.CSV"));
  EXPECT_FALSE(fs::exists(data_home));
}

TEST(NovarkgenStart, AUserFolderThatCannotBeMadeLeavesItInTheFolderItWasStartedIn) {
  testing::TempDir root;
  const fs::path started_in = root.path() / "home";
  fs::create_directory(started_in);
  testing::WriteFile(root.file("not-a-folder"), "x");

  EXPECT_TRUE(RunUntilCreated(started_in, {"--user-folder"}, root.file("not-a-folder"),
                              started_in / "NOVARK2.CSV"));
}

}  // namespace
}  // namespace novark::converter
