#include "common/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/file_io.h"
#include "common/file_path.h"

namespace novark {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

std::string UserDataFolder(const char* xdg_data_home, const std::string& home) {
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') return JoinPath(xdg_data_home, "novark");
  if (!home.empty()) return JoinPath(JoinPath(home, ".local/share"), "novark");
  return {};
}

std::string UserDataFolder() {
  return UserDataFolder(std::getenv("XDG_DATA_HOME"), HomeFolder());
}

bool CreateFolders(const std::string& folder) {
  if (folder.empty()) return false;
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  return StatPath(folder, &st).ok() && S_ISDIR(st.st_mode);
}

}  // namespace novark
