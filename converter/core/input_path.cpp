#include "converter/core/input_path.h"

#include "common/user_folders.h"

namespace novark::converter {

std::string ExpandInputPath(std::string_view typed, const std::string& home) {
  const bool home_relative = typed == "~" || typed.starts_with("~/");
  if (!home_relative || home.empty()) return std::string(typed);
  std::string path = home;
  std::string_view rest = typed.substr(1);  // "" or "/…"
  if (path.back() == '/' && !rest.empty()) rest.remove_prefix(1);
  path += rest;
  return path;
}

std::string ExpandInputPath(std::string_view typed) {
  return ExpandInputPath(typed, HomeFolder());
}

}  // namespace novark::converter
