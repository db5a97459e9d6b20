// The input's name as typed into novarkgen's box: "~/" is the home folder.
#include "converter/core/input_path.h"

#include <gtest/gtest.h>

#include <string>

namespace novark::converter {
namespace {

TEST(ExpandInputPath, TakesTildeSlashAsTheHomeFolderAndLeavesOtherNamesAlone) {
  struct Case {
    const char* typed;
    std::string home;
    std::string path;
  };
  const Case cases[] = {
      {"~/Downloads/ken_all.zip", "/home/me", "/home/me/Downloads/ken_all.zip"},
      {"~/Downloads/ken_all.zip", "/home/me/", "/home/me/Downloads/ken_all.zip"},
      {"~", "/home/me", "/home/me"},
      {"~/", "/", "/"},
      {"/srv/data/KEN_ALL.CSV", "/home/me", "/srv/data/KEN_ALL.CSV"},
      {"KEN_ALL.CSV", "/home/me", "KEN_ALL.CSV"},
      {"../lists/ken_all.zip", "/home/me", "../lists/ken_all.zip"},
      {"~x.csv", "/home/me", "~x.csv"},  // a file of that name here
      {"./~/a.csv", "/home/me", "./~/a.csv"},
      {"dir/~/a.csv", "/home/me", "dir/~/a.csv"},
      {"~other/a.csv", "/home/me", "~other/a.csv"},
      {"~/a.csv", "", "~/a.csv"},  // no home folder known
      {"", "/home/me", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandInputPath(c.typed, c.home), c.path) << c.typed << " with home " << c.home;
  }
}

}  // namespace
}  // namespace novark::converter
