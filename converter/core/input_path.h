// The input's name as people type it into novarkgen's box: an absolute path,
// a path relative to the working folder, or one that starts with "~/" for
// the home folder (~/Downloads/ken_all.zip), as a shell would take it; and as
// people paste it there from a file manager or a terminal.
//
// CleanInputName takes away what pasting brings along and no file name is
// meant to hold: blanks (space, tab, the full-width space) and line ends
// before and after the name, then one pair of quotes around it ("…" or '…',
// which a terminal's copy of a name with blanks carries). A file:// URL, as
// file managers put a file on the clipboard, becomes the local path it names,
// its %XX escapes decoded (file:///home/me/ken%20all.zip); a URL of another
// host is left as it is. Everything else, "~/" included, stays.
//
// ExpandInputPath replaces a leading "~" that stands alone or before a "/"
// with the home folder; every other name is returned as it is, so a file
// named "~x" in the working folder, or "./~/…", is still reached. With no
// home folder known the name stays unchanged too.
#pragma once

#include <string>
#include <string_view>

namespace novark::converter {

std::string CleanInputName(std::string_view pasted);

std::string ExpandInputPath(std::string_view typed, const std::string& home);
// The same with the user's home folder (user_folders.h).
std::string ExpandInputPath(std::string_view typed);

}  // namespace novark::converter
