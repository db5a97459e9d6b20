#include "converter/core/input_path.h"

#include "common/file_path.h"
#include "common/user_folders.h"

namespace novark::converter {
namespace {

constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";  // UTF-8

std::string_view TrimBlanks(std::string_view text) {
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    while (!text.empty() && std::string_view(" \t\r\n").find(text.front()) != text.npos) {
      text.remove_prefix(1);
      trimmed = true;
    }
    while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != text.npos) {
      text.remove_suffix(1);
      trimmed = true;
    }
    if (text.starts_with(kFullWidthSpace)) {
      text.remove_prefix(kFullWidthSpace.size());
      trimmed = true;
    }
    if (text.ends_with(kFullWidthSpace)) {
      text.remove_suffix(kFullWidthSpace.size());
      trimmed = true;
    }
  }
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local path of a file:// URL ("file:///p", "file://localhost/p"), its
// %XX escapes decoded; the text as it is when it is no such URL.
std::string LocalPathOfUrl(std::string_view text) {
  constexpr std::string_view kScheme = "file://";
  if (text.size() < kScheme.size()) return std::string(text);
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != kScheme[i]) return std::string(text);
  }
  std::string_view rest = text.substr(kScheme.size());
  if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (!rest.starts_with('/')) return std::string(text);  // another host's file
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
        HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

}  // namespace

std::string CleanInputName(std::string_view pasted) {
  std::string_view name = TrimBlanks(pasted);
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
      name.back() == name.front()) {
    name = name.substr(1, name.size() - 2);
  }
  return LocalPathOfUrl(name);
}

std::string ExpandInputPath(std::string_view typed, const std::string& home) {
  const bool home_relative = typed == "~" || typed.starts_with("~/");
  if (!home_relative || home.empty()) return std::string(typed);
  return typed == "~" ? home : JoinPath(home, typed.substr(2));
}

std::string ExpandInputPath(std::string_view typed) {
  return ExpandInputPath(typed, HomeFolder());
}

}  // namespace novark::converter
