// The commands of novark-cli, each declared once in its own file
// (cli/NAME_command.cpp; command.h says what a declaration holds). main looks
// a command up here by its name; the program's usage lists them in this
// order. A new command is a declaration in its file and a line in Commands().
// Every command writes UTF-8; errors go to stderr with the file name and the
// reason.
#pragma once

#include <span>
#include <string_view>

#include "cli/command.h"

namespace novark::cli {

extern const Command kConvertCommand;
extern const Command kFindCommand;
extern const Command kListCommand;
extern const Command kCodeCommand;
extern const Command kDiffCommand;
extern const Command kEnglishCommand;

// Every command, in the order the usage lists them.
std::span<const Command* const> Commands();

// The command of that name, or null.
const Command* FindCommand(std::string_view name);

}  // namespace novark::cli
