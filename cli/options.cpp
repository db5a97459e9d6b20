#include "cli/options.h"

#include <algorithm>
#include <cstdio>

namespace novark::cli {

std::optional<std::string> ParsedArgs::Option(std::string_view name) const {
  auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

ParsedArgs ParseOptions(const Args& args, std::initializer_list<std::string_view> names) {
  ParsedArgs parsed;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      parsed.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> value;
    if (std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      parsed.error = "不明なオプション '--" + name + "'";
      return parsed;
    }
    if (!value) {
      if (i + 1 == args.size()) {
        parsed.error = "'--" + name + "' に値がありません";
        return parsed;
      }
      value = args[++i];
    }
    if (!parsed.options.emplace(name, *value).second) {
      parsed.error = "'--" + name + "' が二度指定されています";
      return parsed;
    }
  }
  return parsed;
}

bool TakeFlag(Args& args, std::string_view name) {
  bool found = false;
  for (auto it = args.begin(); it != args.end() && *it != "--";) {
    if (it->size() == name.size() + 2 && it->starts_with("--") && it->substr(2) == name) {
      it = args.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  return found;
}

std::optional<long> ParseCount(const std::string& text, long max) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

void PrintUsageError(std::string_view command, std::string_view problem, std::string_view usage) {
  std::fprintf(stderr, "novark-cli %.*s: %.*s\n使い方: %.*s\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(problem.size()), problem.data(),
               static_cast<int>(usage.size()), usage.data());
}

}  // namespace novark::cli
