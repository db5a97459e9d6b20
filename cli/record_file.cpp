#include "cli/record_file.h"

#include <cstdio>
#include <cstring>

#include "viewer/core/data_file.h"
#include "viewer/core/texts.h"

namespace novark::cli {

bool OpenRecordFile(viewer::RecordCursor& cursor, const std::string& data) {
  const std::string path = data.empty() ? viewer::FindDataFile(".") : data;
  if (!cursor.Open(path)) {
    std::fprintf(stderr, "novark-cli: %s: %s (%s)\n", path.c_str(),
                 std::string(viewer::texts::kDataFileOpenError).c_str(),
                 std::strerror(cursor.error()));
    return false;
  }
  if (!cursor.complete()) {
    std::fprintf(stderr, "novark-cli: %s: %s\n", path.c_str(),
                 std::string(viewer::texts::kDataFileIncomplete).c_str());
  }
  return true;
}

void PrintMessage(std::string_view utf8) {
  while (!utf8.empty() && utf8.back() == '\n') utf8.remove_suffix(1);
  std::fprintf(stderr, "novark-cli: %.*s\n", static_cast<int>(utf8.size()), utf8.data());
}

}  // namespace novark::cli
