// What every fuzz target does when an invariant breaks: say which, and stop.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace murelka {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Require(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace murelka
