#include "cli/commands.h"

#include <cstdio>

namespace novark::cli {

// TODO(core): not yet written.
int RunList(const Args&) {
  std::fputs("novark-cli list: not yet available\n", stderr);
  return 2;
}

}  // namespace novark::cli
