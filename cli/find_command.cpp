#include "cli/commands.h"

#include <cstdio>

namespace novark::cli {

// TODO(core): not yet written.
int RunFind(const Args&) {
  std::fputs("novark-cli find: not yet available\n", stderr);
  return 2;
}

}  // namespace novark::cli
