// The record lines of a record file as the address library takes them, for
// the address tests: each line without its CR LF, numbered from 1, up to the
// end mark.
#pragma once

#include <string>
#include <vector>

#include "address/postal_area.h"
#include "tests/support/record_files.h"

namespace novark::address {

inline std::vector<NumberedLine> RecordLines(const std::string& path) {
  std::vector<NumberedLine> lines;
  const std::string bytes = testing::ReadBytes(path);
  long record = 0;
  for (std::size_t at = 0; at < bytes.size() && bytes[at] != '\x1A';) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back({bytes.substr(at, end - at), ++record});
    at = end + 2;
  }
  return lines;
}

}  // namespace novark::address
