// The lines of standard input that a batch answers (novark-cli code and
// english without an argument): one item a line, LF or CR LF; a UTF-8
// byte-order mark before the first line and blank lines (spaces and tabs
// only) are no items. A line longer than kLongestLine keeps its first bytes
// and says so, and the rest of it is passed over unread, so memory does not
// grow with a line.
#pragma once

#include <cstdio>
#include <string>

namespace novark::cli {

class InputLines {
 public:
  static constexpr std::size_t kLongestLine = 64 * 1024;

  explicit InputLines(std::FILE* in) : in_(in) {}

  // The next item into `line`; false at the end of the input.
  bool Next(std::string& line);
  // The item's line number (from 1) and whether it was cut.
  long number() const { return number_; }
  bool cut() const { return cut_; }
  // "入力3行目", what messages name the item by.
  std::string Where() const { return "入力" + std::to_string(number_) + "行目"; }
  // Whether a read failed (after Next returned false).
  bool failed() const { return std::ferror(in_) != 0; }

 private:
  std::FILE* in_;
  long number_ = 0;
  bool cut_ = false;
};

// A batch's answers go to a file or a pipe more often than to a terminal:
// there, stdout is written 64 KiB at a time. Called before anything is
// written to stdout.
void BufferBatchOutput();

}  // namespace novark::cli
