#!/usr/bin/env bash
# murelka-cli graph finds murelka-graph from its own location, never by a bare
# name, also where /proc is not mounted (some containers): there a program
# named murelka-graph in the current folder must not run. Each case runs in a
# mount namespace of its own with an empty /proc (a tmpfs over it), as root.
# Exit 77 (skipped) where such a namespace cannot be made.
set -u
cli="$(realpath "$1")"; root="$2"; sanitized="${3:-0}"
if [ "$sanitized" = 1 ]; then
  echo "built with AddressSanitizer, which cannot run without /proc: skipped (the plain build runs it)"
  exit 77
fi
sample="$root/samples/sample2.txt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! unshare -m sh -c 'mount -t tmpfs none /proc' 2>/dev/null; then
  echo "no mount namespace with an empty /proc can be made here (not root?): skipped"
  exit 77
fi
# Runs "$@" in a new mount namespace whose /proc is empty.
without_proc() { unshare -m sh -c 'mount -t tmpfs none /proc && exec "$@"' sh "$@"; }

"$cli" graph "$sample" --item SunAmp -o "$work/expected.bmp" || fail "graph with /proc"

# A planted murelka-graph in the current folder: it leaves a mark when it runs.
mkdir "$work/planted"
printf '#!/bin/sh\ntouch "%s/ran"\n' "$work" >"$work/planted/murelka-graph"
chmod +x "$work/planted/murelka-graph"
bindir="$(dirname "$cli")"

# Started by its bare name through PATH, from the folder with the planted program.
(cd "$work/planted" && without_proc env PATH="$bindir:$PATH" murelka-cli graph "$sample" --item SunAmp \
  -o "$work/bare.bmp") 2>"$work/err" || { fail "graph by PATH without /proc"; cat "$work/err"; }
cmp -s "$work/bare.bmp" "$work/expected.bmp" || fail "graph by PATH without /proc: not the picture of the real helper"
[ -e "$work/ran" ] && fail "the planted murelka-graph ran (started through PATH)"
rm -f "$work/ran"

# Started by a relative name from its own folder.
(cd "$bindir" && without_proc ./murelka-cli graph "$sample" --item SunAmp -o "$work/relative.bmp") 2>"$work/err" \
  || { fail "graph by a relative name without /proc"; cat "$work/err"; }
cmp -s "$work/relative.bmp" "$work/expected.bmp" || fail "graph by a relative name: not the real helper's picture"

# Started from an open file (fexecve): without /proc its location cannot be
# known; it refuses, says why, and runs nothing.
(cd "$work/planted" && without_proc python3 -c '
import os, sys
fd = os.open(sys.argv[1], os.O_RDONLY)
os.execve(fd, ["murelka-cli"] + sys.argv[2:], dict(os.environ))' \
  "$cli" graph "$sample" --item SunAmp -o "$work/unknown.bmp") 2>"$work/err"
status=$?
[ "$status" -eq 5 ] || fail "graph from an open file without /proc: status $status, expected 5"
grep -q "murelka-cli: cannot start murelka-graph: the program's own location is unknown" "$work/err" \
  || { fail "graph from an open file: no clear message"; cat "$work/err"; }
[ -e "$work/ran" ] && fail "the planted murelka-graph ran (started from an open file)"
[ -e "$work/unknown.bmp" ] && fail "a picture was written though no helper could be found"

exit "$failures"
