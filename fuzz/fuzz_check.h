// The check every fuzz target makes of its properties: a broken one aborts
// with a note on stderr, which libFuzzer reports with the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace novark::fuzzing {

inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

}  // namespace novark::fuzzing
