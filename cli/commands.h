// The subcommands of novark-cli. Each takes its own arguments (without the
// program and subcommand names) and returns the process exit status.
// Output is UTF-8; errors go to stderr with the file name and the reason.
#pragma once

#include <string>
#include <vector>

namespace novark::cli {

using Args = std::vector<std::string>;

int RunConvert(const Args& args);
int RunFind(const Args& args);
int RunList(const Args& args);
int RunCode(const Args& args);

}  // namespace novark::cli
