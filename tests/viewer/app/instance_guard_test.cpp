#include "viewer/app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(Guard, HeldByOneHolderAtATimeAndFreeOnceItEnds) {
  auto first = std::make_unique<InstanceGuard>("DoubleOpenChk");
  EXPECT_EQ(first->state(), State::kAcquired);
  EXPECT_EQ(InstanceGuard("DoubleOpenChk").state(), State::kHeldElsewhere);
  EXPECT_EQ(InstanceGuard("OtherName").state(), State::kAcquired);
  first.reset();
  EXPECT_EQ(InstanceGuard("DoubleOpenChk").state(), State::kAcquired);
}

TEST_F(Guard, LockFileIsPerUserInTheRuntimeDirectoryOrInTmp) {
  EXPECT_EQ(InstanceGuard::LockPath("DoubleOpenChk"), dir_ + "/DoubleOpenChk.lock");
  const std::string in_tmp = "/tmp/novark-" + std::to_string(::getuid()) + "/DoubleOpenChk.lock";
  for (const char* runtime_dir : {"", "relative/dir", "/no/such/dir"}) {
    ::setenv("XDG_RUNTIME_DIR", runtime_dir, 1);
    EXPECT_EQ(InstanceGuard::LockPath("DoubleOpenChk"), in_tmp) << runtime_dir;
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceGuard::LockPath("DoubleOpenChk"), in_tmp);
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

}  // namespace
}  // namespace novark::viewer
