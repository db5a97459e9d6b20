#include "cli/record_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "common/file_io.h"
#include "common/file_status.h"
#include "common/user_folders.h"
#include "format/list_date.h"
#include "viewer/core/data_file_location.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/texts.h"

namespace novark::cli {
namespace {

// A data file as the choice names it: its path, then the date of the list it
// was made from when the converter kept it (format/list_date.h).
std::string Named(const std::string& path) {
  const std::string date = format::JapaneseDate(format::ReadListDate(path));
  if (date.empty()) return path;
  return path + " (" + std::string(viewer::texts::kListDatePrefix) + date + ")";
}

// Names the file LocateDataFile chose, unless it is the working folder's only
// one.
void PrintDataFileChoice(const viewer::DataFileLocation& location) {
  using viewer::DataFileSource;
  if (location.variants.size() > 1) {
    std::string names;
    for (const std::string& name : location.variants) names += (names.empty() ? "" : ", ") + name;
    const std::string which = location.others_passed_over ? "他のユーザーのものを除いて" : "";
    std::fprintf(
        stderr, "novark-cli: %s\n",
        (location.ambiguous ? "更新時刻の同じデータファイルが複数あります (" + names +
                                  "): " + which + Named(location.path) + " を使います"
                            : "データファイルが複数あります (" + names + "): " + which +
                                  "最後に更新された " + Named(location.path) + " を使います")
            .c_str());
  } else if (location.source == DataFileSource::kUserFolder ||
             location.source == DataFileSource::kPackaged) {
    std::fprintf(stderr, "novark-cli: データファイル %s を使います\n",
                 Named(location.path).c_str());
  }
  if (location.other_owner) {
    // The window's words, on one line.
    std::string text = std::string(viewer::texts::kDataFileOfOtherUser) +
                       UserName(*location.other_owner) +
                       std::string(viewer::texts::kDataFileOfOtherUserEnd) + location.path;
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::fprintf(stderr, "novark-cli: %s\n", text.c_str());
  }
}

}  // namespace

bool OpenRecordFile(viewer::RecordCursor& cursor, const std::string& data) {
  std::string path = data;
  if (path.empty()) {
    const viewer::DataFileLocation location =
        viewer::LocateDataFile(viewer::DefaultDataFileFolders());
    PrintDataFileChoice(location);
    path = location.path;
  }
  if (!cursor.Open(path)) {
    // A pipe or device is said as what it is (the open refuses it, never
    // waits on it), not by the errno that stands for it.
    struct stat st {};
    const bool special = StatPath(path, &st).ok() && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    std::fprintf(stderr, "novark-cli: %s: %s\n", path.c_str(),
                 (special ? std::string(viewer::texts::kDataFileOpenError) + " (" +
                                std::string(viewer::texts::kDataFileNotRegular) + ")"
                          : WithReason(viewer::texts::kDataFileOpenError, cursor.status()))
                     .c_str());
    return false;
  }
  if (ReadFailed(cursor)) return false;  // the end mark could not be looked at
  if (!cursor.complete()) {
    std::fprintf(stderr, "novark-cli: %s: %s\n", path.c_str(),
                 std::string(viewer::texts::kDataFileIncomplete).c_str());
  }
  return true;
}

bool ReadFailed(const viewer::RecordCursor& cursor) {
  const Status& failure = cursor.status();
  if (failure.ok()) return false;
  std::string message = WithReason(viewer::texts::kDataFileReadError, failure);
  message.erase(message.find('\n'));  // the window's advice to search again
  std::fprintf(stderr, "novark-cli: %s: %s\n", failure.path().c_str(), message.c_str());
  return true;
}

SearchTerms::SearchTerms(std::string_view text) {
  const std::string typed = viewer::PastedAsTyped(text);
  const viewer::SplitTerms terms = viewer::SplitInput(typed);
  first_length_ = static_cast<std::size_t>(viewer::StoreTerm(first_, terms.first));
  second_length_ = static_cast<std::size_t>(viewer::StoreTerm(second_, terms.second));
  two_terms = terms.two_terms;
}

void PrintMessage(std::string_view utf8) {
  while (!utf8.empty() && utf8.back() == '\n') utf8.remove_suffix(1);
  std::fprintf(stderr, "novark-cli: %.*s\n", static_cast<int>(utf8.size()), utf8.data());
}

void NoteIncompleteIndex() {
  PrintMessage("レコードファイルが大きすぎるため、途中までの町域で答えます");
}

}  // namespace novark::cli
