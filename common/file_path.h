// Paths as the programs put them together and take them apart: the one join
// of a folder and a name, and its two inverses. Plain strings, no file-system
// access: a path is joined as written, never resolved.
//
//   JoinPath("run/viewer", "NOVARK2.CSV")  "run/viewer/NOVARK2.CSV"
//   JoinPath("/", "tmp"), JoinPath("/tmp/", "x")   "/tmp", "/tmp/x"
//   JoinPath("", "NOVARK2.CSV")            "NOVARK2.CSV" (the working folder)
//   FolderOf("a/b/NOVARK2.CSV")            "a/b"; "." without a slash; "/" for "/x"
//   NameOf("a/b/NOVARK2.CSV")              "NOVARK2.CSV"
#pragma once

#include <string>
#include <string_view>

namespace novark {

inline std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

inline std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

inline std::string NameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace novark
