// Options of the novark-cli subcommands: "--name value" or "--name=value",
// each at most once, and positional arguments; "--" ends the options, so a
// text that begins with "--" can still be given.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace novark::cli {

struct ParsedArgs {
  std::map<std::string, std::string, std::less<>> options;
  std::vector<std::string> positional;
  std::string error;  // empty when the arguments parsed

  std::optional<std::string> Option(std::string_view name) const;
};

// Every option named in `names` takes a value; any other option is an error.
ParsedArgs ParseOptions(const Args& args, std::initializer_list<std::string_view> names);

// Takes every "--name" that stands before "--" out of the arguments and says
// whether there was one: an option without a value (--json).
bool TakeFlag(Args& args, std::string_view name);

// A count given as decimal digits, at most max; nullopt for anything else.
std::optional<long> ParseCount(const std::string& text, long max);

// Writes a usage error of a subcommand to stderr.
void PrintUsageError(std::string_view command, std::string_view problem, std::string_view usage);

}  // namespace novark::cli
