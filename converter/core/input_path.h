// The input's name as people type it into novarkgen's box: an absolute path,
// a path relative to the working folder, or one that starts with "~/" for
// the home folder (~/Downloads/ken_all.zip), as a shell would take it.
//
// ExpandInputPath replaces a leading "~" that stands alone or before a "/"
// with the home folder; every other name is returned as it is, so a file
// named "~x" in the working folder, or "./~/…", is still reached. With no
// home folder known the name stays unchanged too.
#pragma once

#include <string>
#include <string_view>

namespace novark::converter {

std::string ExpandInputPath(std::string_view typed, const std::string& home);
// The same with the user's home folder (user_folders.h).
std::string ExpandInputPath(std::string_view typed);

}  // namespace novark::converter
