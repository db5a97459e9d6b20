#include "viewer/core/data_file_location.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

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

// What an entry named like the data file is, as far as the choice goes.
struct Candidate {
  std::string name;
  timespec modified{};
  uid_t owner = 0;
};

// How much of a file is looked at for a record: a file that holds only line
// ends for this long is taken to hold more.
constexpr std::size_t kRecordLookahead = 64 * 1024;

// True when the regular file at `path` holds a record: a byte other than a
// line end before its first 0x1A. A file that cannot be read counts as one
// (opening it then says why).
bool HoldsARecord(const std::string& path, off_t size) {
  if (size == 0) return false;
  File file;
  if (!File::Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0, &file).ok()) return true;
  char buffer[4096];
  for (std::size_t offset = 0; offset < kRecordLookahead; offset += sizeof buffer) {
    std::size_t got = 0;
    if (!file.ReadAt(buffer, sizeof buffer, static_cast<std::int64_t>(offset), &got).ok()) {
      return true;
    }
    for (std::size_t i = 0; i < got; ++i) {
      if (buffer[i] == format::kEndMarkByte) return false;
      if (buffer[i] != '\r' && buffer[i] != '\n') return true;
    }
    if (got < sizeof buffer) return false;
  }
  return true;
}

// The entries of `folder` named like the data file, in byte order, that
// count: none that leads nowhere, and none without a record unless
// `take_empty`.
std::vector<Candidate> MatchingEntries(const std::string& folder, bool take_empty) {
  std::vector<Candidate> found;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      if (!EqualIgnoringCase(entry->d_name, format::kDataFileName)) continue;
      const std::string path = JoinPath(folder, entry->d_name);
      struct stat st {};
      if (!StatPath(path, &st).ok()) continue;  // a link to nothing, or nothing readable
      if (!take_empty && S_ISREG(st.st_mode) && !HoldsARecord(path, st.st_size)) continue;
      found.push_back({entry->d_name, st.st_mtim, st.st_uid});
    }
    ::closedir(d);
  }
  std::sort(found.begin(), found.end(),
            [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
  return found;
}

bool Earlier(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// The order of modification: a time in the future ranks below every time in
// the past, and among its kind by the time itself.
bool ModifiedBefore(const timespec& a, const timespec& b, const timespec& now) {
  const bool a_ahead = Earlier(now, a);
  const bool b_ahead = Earlier(now, b);
  if (a_ahead != b_ahead) return a_ahead;
  return Earlier(a, b);
}

bool Trusted(uid_t owner) {
  return owner == ::geteuid() || owner == 0;
}

}  // namespace

DataFileLocation LocateDataFile(const DataFileFolders& folders) {
  const std::pair<const std::string*, DataFileSource> order[] = {
      {&folders.working, DataFileSource::kWorkingFolder},
      {&folders.user, DataFileSource::kUserFolder},
      {&folders.packaged, DataFileSource::kPackaged},
  };
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (const auto& [folder, source] : order) {
    if (folder->empty()) continue;
    // A file without a record outside the working folder holds no
    // conversion: the next folder is tried.
    const std::vector<Candidate> entries =
        MatchingEntries(*folder, source == DataFileSource::kWorkingFolder);
    if (entries.empty()) continue;

    DataFileLocation found;
    found.source = source;
    const bool any_trusted = std::any_of(entries.begin(), entries.end(),
                                         [](const Candidate& c) { return Trusted(c.owner); });
    std::vector<const Candidate*> newest;
    for (const Candidate& entry : entries) {
      found.variants.push_back(entry.name);
      if (any_trusted && !Trusted(entry.owner)) {
        found.others_passed_over = true;
        continue;
      }
      if (newest.empty() || ModifiedBefore(newest.front()->modified, entry.modified, now)) {
        newest = {&entry};
      } else if (!ModifiedBefore(entry.modified, newest.front()->modified, now)) {
        newest.push_back(&entry);
      }
    }
    found.ambiguous = newest.size() > 1;
    const auto exact = std::find_if(newest.begin(), newest.end(), [](const Candidate* c) {
      return c->name == format::kDataFileName;
    });
    const Candidate& chosen = exact != newest.end() ? **exact : *newest.front();
    found.path = JoinPath(*folder, chosen.name);
    if (!Trusted(chosen.owner)) found.other_owner = chosen.owner;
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
  if (!error && program.is_absolute()) {
    folders.packaged =
        (program.parent_path() / NOVARK_PACKAGED_DATA_FROM_BINDIR).lexically_normal().string();
    if (folders.packaged.size() > 1 && folders.packaged.back() == '/') folders.packaged.pop_back();
  }
  return folders;
}

}  // namespace novark::viewer
