#!/usr/bin/env bash
# The version is set once, by project() in CMakeLists.txt: murelka-cli
# --version says it, and no source file writes it again (the captions and the
# about window take it from the generated version.h).
set -u
cli="$1"; root="$2"; version="$3"
failures=0
got="$("$cli" --version)"
[ "$got" = "murelka-cli $version" ] || { echo "FAIL: --version says '$got', expected 'murelka-cli $version'"; failures=$((failures + 1)); }
if written="$(grep -rnF --include='*.cpp' --include='*.h' --include='*.in' -e "$version" "$root/src" "$root/bench")"; then
  echo "FAIL: the version is written again in the sources:"; echo "$written"; failures=$((failures + 1))
fi
exit "$failures"
