// The folders a user's own files live in, from the environment.
//
// HomeFolder: $HOME when it is set and not empty, otherwise the home folder
// of the user's password entry; empty when neither gives one.
//
// UserDataFolder: where the programs keep the user's own record file, the
// folder "novark" under $XDG_DATA_HOME. An XDG_DATA_HOME that is unset, empty
// or relative counts as unset, and the default ~/.local/share stands in for
// it. Empty when there is no home folder either. The folder may not exist.
#pragma once

#include <sys/types.h>

#include <string>

#include "common/file_status.h"

namespace novark {

std::string HomeFolder();

// The login name of `uid`, or "uid N" when it has none.
std::string UserName(uid_t uid);

// The same from the values given (null: unset), for the tests.
std::string UserDataFolder(const char* xdg_data_home, const std::string& home);
std::string UserDataFolder();

// Creates `folder` and the folders above it that are missing, new ones with
// mode 0700 (the XDG rule for a user's data folders). True when it is a
// folder afterwards; otherwise *why (when given) says which call failed on
// which folder (a file in the way: ENOTDIR, EEXIST).
bool CreateFolders(const std::string& folder, Status* why = nullptr);

}  // namespace novark
