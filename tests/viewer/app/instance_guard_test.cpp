#include "viewer/app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace novark::viewer {
namespace {

using State = InstanceGuard::State;

class Guard : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/novark-guard-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) saved_cache_ = cache;
  }
  void TearDown() override {
    if (saved_cache_) {
      ::setenv("XDG_CACHE_HOME", saved_cache_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CACHE_HOME");
    }
    std::filesystem::remove_all(dir_);
    std::filesystem::remove(dir_ + "-link");
  }
  std::string dir_;
  std::optional<std::string> saved_cache_;
};

TEST_F(Guard, HeldByOneHolderAtATimeAndFreeOnceItEnds) {
  auto first = std::make_unique<InstanceGuard>("DoubleOpenChk");
  EXPECT_EQ(first->state(), State::kAcquired);
  EXPECT_EQ(InstanceGuard("DoubleOpenChk").state(), State::kHeldElsewhere);
  EXPECT_EQ(InstanceGuard("OtherName").state(), State::kAcquired);
  first.reset();
  EXPECT_EQ(InstanceGuard("DoubleOpenChk").state(), State::kAcquired);
}

// Without a runtime folder, always the user's own cache folder: a name in
// /tmp that another user may make first, or remove, would let two copies of
// the user lock in two places.
TEST_F(Guard, LockFileIsPerUserInTheRuntimeDirectoryOrInTheUsersCacheFolder) {
  EXPECT_EQ(InstanceGuard::LockPath("DoubleOpenChk"), dir_ + "/DoubleOpenChk.lock");
  ::setenv("XDG_CACHE_HOME", "/cache/of/user", 1);
  const std::string in_cache = "/cache/of/user/novark/DoubleOpenChk.lock";
  for (const char* runtime_dir : {"", "relative/dir", "/no/such/dir"}) {
    ::setenv("XDG_RUNTIME_DIR", runtime_dir, 1);
    EXPECT_EQ(InstanceGuard::LockPath("DoubleOpenChk"), in_cache) << runtime_dir;
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceGuard::LockPath("DoubleOpenChk"), in_cache);
  ::unsetenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    EXPECT_EQ(InstanceGuard::LockPath("DoubleOpenChk"),
              std::string(home) + "/.cache/novark/DoubleOpenChk.lock");
  }
}

TEST_F(Guard, LockFileOfAnotherUserIsRefusedAndNamed) {
  const std::string path = InstanceGuard::LockPath("DoubleOpenChk");
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  if (::fchown(fd, ::getuid() + 1, static_cast<gid_t>(-1)) != 0) {
    ::close(fd);
    GTEST_SKIP() << "cannot give the file to another user here";
  }
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const InstanceGuard guard("DoubleOpenChk");
  EXPECT_EQ(guard.state(), State::kRefused);
  EXPECT_NE(guard.problem().find(path), std::string::npos) << guard.problem();
  EXPECT_NE(guard.problem().find("uid " + std::to_string(::getuid() + 1)), std::string::npos)
      << guard.problem();
  ::close(fd);
}

struct UnsafeCase {
  const char* name;
  // Spoils the guard's folder (the runtime folder `dir`); returns the folder
  // the guard is to be pointed at.
  std::string (*spoil)(const std::string& dir);
  const char* problem;  // part of the problem's text
};

class UnsafeGuard : public Guard, public testing::WithParamInterface<UnsafeCase> {};

TEST_P(UnsafeGuard, IsRefusedWithItsReason) {
  const std::string folder = GetParam().spoil(dir_);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  const InstanceGuard guard("DoubleOpenChk");
  EXPECT_EQ(guard.state(), State::kRefused);
  EXPECT_NE(guard.problem().find(GetParam().problem), std::string::npos) << guard.problem();
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, UnsafeGuard,
    testing::Values(UnsafeCase{"FolderOpenToOthers",
                               [](const std::string& dir) {
                                 ::chmod(dir.c_str(), 0755);
                                 return dir;
                               },
                               "open to other users (mode 0755)"},
                    UnsafeCase{"FolderIsASymbolicLink",
                               [](const std::string& dir) {
                                 std::filesystem::create_directory_symlink(dir, dir + "-link");
                                 return dir + "-link";
                               },
                               "a symbolic link"},
                    UnsafeCase{"LockFileIsASymbolicLink",
                               [](const std::string& dir) {
                                 std::filesystem::create_symlink("/tmp/elsewhere",
                                                                 dir + "/DoubleOpenChk.lock");
                                 return dir;
                               },
                               "DoubleOpenChk.lock is a symbolic link"},
                    UnsafeCase{"LockFileIsAFolder",
                               [](const std::string& dir) {
                                 std::filesystem::create_directory(dir + "/DoubleOpenChk.lock");
                                 return dir;
                               },
                               "not a plain file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Guard, CacheFolderIsMadeForTheUserAlone) {
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("XDG_CACHE_HOME", (dir_ + "/cache").c_str(), 1);
  const std::string folder = InstanceGuard::Folder();
  ASSERT_EQ(folder, dir_ + "/cache/novark");
  const InstanceGuard guard("NovarkGuardTest");
  ASSERT_NE(guard.state(), State::kRefused) << guard.problem();
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, ::getuid());
  EXPECT_EQ(st.st_mode & 077, 0u);
}

}  // namespace
}  // namespace novark::viewer
