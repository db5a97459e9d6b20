/*
 * Turns a list of candidate folders into one path by reading directory entries and file times.
 * DefaultDataFileFolders supplies the folders; LocateDataFile walks them and stops at the first
 * that yields a name. No state is kept between calls, so the answer describes the disk only at
 * that moment. Errors are not reported: a folder that cannot be opened is passed over like one
 * without a match.
 */
#include "viewer/core/data_file_location.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "common/file_io.h"
#include "common/file_path.h"
#include "common/sjis_bytes.h"
#include "common/user_folders.h"
#include "format/record_format.h"

#ifndef NOVARK_PACKAGED_DATA_FROM_BINDIR
#define NOVARK_PACKAGED_DATA_FROM_BINDIR "../share/novark"
#endif

namespace novark::viewer {
namespace {

// True when `path` is an empty regular file (symbolic links followed).
bool IsEmptyFile(const std::string& path) {
  struct stat st {};
  // A failed status read gives false, so such an entry stays in the list and is ranked by
  // ModifiedAt.
  return StatPath(path, &st).ok() && S_ISREG(st.st_mode) && st.st_size == 0;
}

// The entries of `folder` named like the data file, in byte order; empty
// files left out unless `take_empty`.
std::vector<std::string> MatchingEntries(const std::string& folder, bool take_empty) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      if (!EqualIgnoringCase(entry->d_name, format::kDataFileName)) continue;
      if (!take_empty && IsEmptyFile(JoinPath(folder, entry->d_name))) continue;
      names.emplace_back(entry->d_name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The entry's modification time; the earliest possible when unreadable.
timespec ModifiedAt(const std::string& path) {
  struct stat st {};
  // The second call covers a link whose target is gone: the link's own time is used then.
  if (!StatPath(path, &st).ok() && !LstatPath(path, &st).ok()) {
    return {std::numeric_limits<time_t>::min(), 0};
  }
  return st.st_mtim;
}

// Strict order: for equal times it is false both ways, which is how LocateDataFile recognises a
// tie.
bool Earlier(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

}  // namespace

DataFileLocation LocateDataFile(const DataFileFolders& folders) {
  const std::pair<const std::string*, DataFileSource> order[] = {
      {&folders.working, DataFileSource::kWorkingFolder},
      {&folders.user, DataFileSource::kUserFolder},
      {&folders.packaged, DataFileSource::kPackaged},
  };
  for (const auto& [folder, source] : order) {
    if (folder->empty()) continue;
    // An empty file outside the working folder holds no conversion: the next
    // folder is tried.
    std::vector<std::string> names =
        MatchingEntries(*folder, source == DataFileSource::kWorkingFolder);
    if (names.empty()) continue;

    DataFileLocation found;
    found.source = source;
    std::vector<std::string> newest;
    timespec newest_time{};
    for (const std::string& name : names) {
      const timespec t = ModifiedAt(JoinPath(*folder, name));
      // With times 5, 9, 9 the first name starts the list, the second replaces it and the third
      // joins it, leaving two names and an ambiguous result.
      if (newest.empty() || Earlier(newest_time, t)) {
        newest = {name};
        newest_time = t;
      } else if (!Earlier(t, newest_time)) {
        newest.push_back(name);
      }
    }
    found.ambiguous = newest.size() > 1;
    const auto exact = std::find(newest.begin(), newest.end(), format::kDataFileName);
    found.path = JoinPath(*folder, exact != newest.end() ? *exact : newest.front());
    // Safe to move only now: the loop is over, and newest holds copies of the names.
    found.variants = std::move(names);
    return found;
  }
  DataFileLocation none;
  none.path = JoinPath(folders.working.empty() ? "." : folders.working, format::kDataFileName);
  return none;
}

DataFileFolders DefaultDataFileFolders() {
  DataFileFolders folders;
  folders.user = UserDataFolder();
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // On failure packaged stays empty, and LocateDataFile skips it.
  if (!error && program.is_absolute()) {
    // With the default macro, /usr/bin/x gives /usr/bin/../share/novark, normalized to
    // /usr/share/novark.
    folders.packaged =
        (program.parent_path() / NOVARK_PACKAGED_DATA_FROM_BINDIR).lexically_normal().string();
    if (folders.packaged.size() > 1 && folders.packaged.back() == '/') folders.packaged.pop_back();
  }
  return folders;
}

}  // namespace novark::viewer
