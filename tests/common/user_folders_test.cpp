// The user's data folder from XDG_DATA_HOME and HOME, and its creation.
#include "common/user_folders.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace novark {
namespace {

// A slash at the end of either base must not double the separator: "/home/me/" still gives
// "/home/me/.local/share/novark". With no usable XDG value and an empty home the result is empty
// rather than a path relative to the root or the working directory.
TEST(UserDataFolder, FollowsXdgDataHomeOrFallsBackToTheHomeFolder) {
  struct Case {
    const char* xdg;
    std::string home;
    std::string folder;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/novark"},
      {"/data/me/", "/home/me", "/data/me/novark"},
      {nullptr, "/home/me", "/home/me/.local/share/novark"},
      {"", "/home/me/", "/home/me/.local/share/novark"},
      {"relative/share", "/home/me", "/home/me/.local/share/novark"},  // not absolute: unset
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserDataFolder(c.xdg, c.home), c.folder) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(CreateFolders, MakesTheMissingFoldersPrivateAndAcceptsOnesThatExist) {
  testing::TempDir root;
  const std::string folder = root.file("share/novark");
  ASSERT_TRUE(CreateFolders(folder));
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // st_mode carries the file type as well, so the mask leaves the permission bits alone to
  // compare.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(CreateFolders(folder));

  testing::WriteFile(root.file("file"), "x");
  // A regular file in the way is a failure both as the folder itself and as a parent of it.
  EXPECT_FALSE(CreateFolders(root.file("file")));
  EXPECT_FALSE(CreateFolders(root.file("file/novark")));
}

}  // namespace
}  // namespace novark
