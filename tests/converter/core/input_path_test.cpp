// The input's name as typed or pasted into novarkgen's box: what pasting
// brings along goes, "~/" is the home folder.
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

TEST(CleanInputName, TakesAwayWhatPastingBringsAlong) {
  struct Case {
    const char* pasted;
    const char* name;
  };
  const Case cases[] = {
      {"KEN_ALL.CSV", "KEN_ALL.CSV"},
      {"  KEN_ALL.CSV\n", "KEN_ALL.CSV"},
      {"\t/home/me/ken_all.zip\r\n", "/home/me/ken_all.zip"},
      {"\xE3\x80\x80ken_all.zip\xE3\x80\x80", "ken_all.zip"},  // full-width spaces
      {"'/home/me/My Lists/ken_all.zip'", "/home/me/My Lists/ken_all.zip"},
      {"\"/home/me/My Lists/ken_all.zip\"\n", "/home/me/My Lists/ken_all.zip"},
      {"\"~/Downloads/ken_all.zip\"", "~/Downloads/ken_all.zip"},  // expanded later
      {"'it's.csv", "'it's.csv"},                                  // no pair of quotes
      {"\"", "\""},
      {"file:///home/me/Downloads/ken_all.zip\n", "/home/me/Downloads/ken_all.zip"},
      {"file:///home/me/My%20Lists/%E9%83%B5%E4%BE%BF.zip",
       "/home/me/My Lists/\xE9\x83\xB5\xE4\xBE\xBF.zip"},  // 郵便.zip
      {"FILE://localhost/tmp/KEN_ALL.CSV", "/tmp/KEN_ALL.CSV"},
      {"file:///tmp/100%", "/tmp/100%"},                                       // not an escape
      {"file://server/share/KEN_ALL.CSV", "file://server/share/KEN_ALL.CSV"},  // not local
      {"my file.csv", "my file.csv"},                                          // blanks inside stay
      {" \n ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanInputName(c.pasted), c.name) << c.pasted;
}

}  // namespace
}  // namespace novark::converter
