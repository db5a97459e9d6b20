#include "converter/core/input_path.h"

#include "common/file_path.h"
#include "common/user_folders.h"

namespace novark::converter {

std::string ExpandInputPath(std::string_view typed, const std::string& home) {
  const bool home_relative = typed == "~" || typed.starts_with("~/");
  if (!home_relative || home.empty()) return std::string(typed);
  return typed == "~" ? home : JoinPath(home, typed.substr(2));
}

std::string ExpandInputPath(std::string_view typed) {
  return ExpandInputPath(typed, HomeFolder());
}

}  // namespace novark::converter
