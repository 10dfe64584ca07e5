#!/usr/bin/env bash
# Runs the README's demo command from a clean copy of this tree (no build, no demo folder), as a
# newcomer would, and checks what it must show: a first run that installs and starts the demo
# game with a valid ticket, and a second run that finds the game up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

copy=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-demo-check.XXXXXX")
trap 'rm -rf "$copy"' EXIT
# The files of the tree as they stand, tracked or new, without what git ignores (builds, demo).
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
  done |
  tar --null -T - -cf - | tar -xf - -C "$copy"

fail() {
  echo "demo check: $1" >&2
  echo "--- what the demo printed:" >&2
  cat "$copy/demo-run.log" >&2
  exit 1
}

run_demo() {
  local status=0
  # Without a display the demo runs the command-line mode, whose lines are checked below.
  (cd "$copy" && env -u DISPLAY -u WAYLAND_DISPLAY scripts/demo.sh --lang en) \
    >"$copy/demo-run.log" 2>&1 </dev/null || status=$?
  [ "$status" -eq 0 ] || fail "scripts/demo.sh exited with $status"
}

echo "== the demo, first run (clean copy in $copy)"
run_demo
grep -qx 'Update installed.' "$copy/demo-run.log" || fail "the first run installed nothing"
grep -qx 'Starting the game...' "$copy/demo-run.log" || fail "the first run started no game"
grep -q '^ticket: valid' "$copy/demo-run.log" || fail "the demo game did not get a valid ticket"

echo "== the demo, second run"
run_demo
grep -qx 'The game is up to date.' "$copy/demo-run.log" || fail "the second run was not up to date"
grep -q '^ticket: valid' "$copy/demo-run.log" || fail "the demo game did not get a valid ticket"
echo "demo check: passed"
