#include "cli/input_lines.h"

#include <unistd.h>

namespace novark::cli {

bool InputLines::Next(std::string& line) {
  for (;;) {
    line.clear();
    cut_ = false;
    bool any = false;
    for (int c; (c = std::getc(in_)) != EOF;) {
      any = true;
      if (c == '\n') break;
      if (line.size() < kLongestLine) {
        line += static_cast<char>(c);
      } else {
        cut_ = true;
      }
    }
    if (!any) return false;
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (cut_ || line.find_first_not_of(" \t") != std::string::npos) return true;
  }
}

void BufferBatchOutput() {
  static char buffer[64 * 1024];
  if (isatty(STDOUT_FILENO) == 0) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

}  // namespace novark::cli
