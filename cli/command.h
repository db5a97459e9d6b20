// A command of novark-cli as it declares itself, and the one parser of the
// command line that every command shares.
//
// A command declares, once: its name, its forms (a synopsis and what the form
// does), its options, its positional arguments, and the function that runs
// it. Everything a user reads about the command's arguments comes from that
// declaration: `novark-cli COMMAND --help`, the usage printed with a usage
// error, and the program's own usage (commands.h lists the commands).
//
// The command line of a command, as RunCommand reads it:
//   --name value, --name=value   an option with a value, at most once
//   --name                       an option without a value (a flag); again
//                                changes nothing
//   --                           ends the options: what follows is positional,
//                                so a TEXT that begins with "--" can be given
//   anything else                a positional argument ("-" and "-1" too)
// Every command also takes the common options: --json (the command prints
// JSON) and -h/--help (prints the command's help on stdout, status 0, however
// wrong the rest of the line is). An unknown option, a missing or repeated
// value, a value given to a flag, or more positional arguments than declared
// is a usage error: the problem and the usage on stderr, status 2, and the
// command does not run.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace novark::cli {

using Args = std::vector<std::string>;

struct Option {
  std::string_view name;   // without the leading "--"
  std::string_view value;  // the value as the help names it ("N", "romaji|kana"); "" for a flag
  std::string_view help;
};

struct Argument {
  std::string_view name;  // as the synopsis names it ("TEXT")
  std::string_view help;
};

// One way to call a command: the synopsis after "novark-cli NAME " (a line
// break where it is long) and what it does.
struct Form {
  std::string_view synopsis;
  std::string_view description;
};

class Invocation;

struct Command {
  std::string_view name;
  std::span<const Form> forms;
  std::span<const Option> options;      // the common options come on top
  std::span<const Argument> arguments;  // at most this many positional arguments
  // Runs the command with its parsed arguments; returns the exit status.
  int (*run)(const Invocation&);
};

// A command's arguments, parsed as its declaration says.
class Invocation {
 public:
  Invocation(const Command& command, std::map<std::string, std::string, std::less<>> options,
             std::vector<std::string> positional);

  // The value of an option; for a flag given, "".
  std::optional<std::string> Option(std::string_view name) const;
  bool Flag(std::string_view name) const { return options_.contains(name); }
  bool json() const { return Flag("json"); }
  const std::vector<std::string>& positional() const { return positional_; }

  // Writes "novark-cli NAME: problem" and the command's usage to stderr;
  // returns 2, the status of a usage error.
  int UsageError(std::string_view problem) const;

 private:
  const Command* command_;
  std::map<std::string, std::string, std::less<>> options_;
  std::vector<std::string> positional_;
};

// Parses `args` (what follows the command's name) and runs the command, or
// prints its help or its usage error; returns the exit status.
int RunCommand(const Command& command, const Args& args);

// The program's usage: every command's forms and what they do, and the
// common options.
std::string ProgramUsage(std::span<const Command* const> commands);

// A count given as decimal digits, at most max; nullopt for anything else.
std::optional<long> ParseCount(const std::string& text, long max);

}  // namespace novark::cli
