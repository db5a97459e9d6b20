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

std::string UserName(uid_t uid) {
  if (const passwd* entry = ::getpwuid(uid); entry != nullptr && entry->pw_name != nullptr) {
    return entry->pw_name;
  }
  return "uid " + std::to_string(uid);
}

std::string UserDataFolder(const char* xdg_data_home, const std::string& home) {
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') return JoinPath(xdg_data_home, "novark");
  if (!home.empty()) return JoinPath(JoinPath(home, ".local/share"), "novark");
  return {};
}

std::string UserDataFolder() {
  return UserDataFolder(std::getenv("XDG_DATA_HOME"), HomeFolder());
}

bool CreateFolders(const std::string& folder, Status* why) {
  auto failed = [&](Status status) {
    if (why != nullptr) *why = std::move(status);
    return false;
  };
  if (folder.empty()) return failed(Status::Failure(FileCall::kStat, folder, ENOENT));
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return failed(Status::Failure(FileCall::kOpen, part, errno));
    }
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  if (Status status = StatPath(folder, &st); !status.ok()) return failed(std::move(status));
  if (!S_ISDIR(st.st_mode)) return failed(Status::Failure(FileCall::kStat, folder, ENOTDIR));
  return true;
}

}  // namespace novark
