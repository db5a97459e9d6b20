#include "cli/commands.h"

namespace novark::cli {
namespace {

constexpr const Command* kCommands[] = {&kConvertCommand, &kFindCommand, &kListCommand,
                                        &kCodeCommand,    &kDiffCommand, &kEnglishCommand};

}  // namespace

std::span<const Command* const> Commands() {
  return kCommands;
}

const Command* FindCommand(std::string_view name) {
  for (const Command* command : kCommands) {
    if (command->name == name) return command;
  }
  return nullptr;
}

}  // namespace novark::cli
