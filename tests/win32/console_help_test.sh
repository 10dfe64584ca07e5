#!/usr/bin/env bash
# The Windows launcher's --help typed in a console under Wine: cmd runs on a terminal (Wine then
# gives it a console drawn on that terminal), and the launcher, a program without a console of
# its own, must write its usage line into that console. What the terminal shows is compared with
# the usage the launcher writes to a redirected stream.
#   console_help_test.sh LAUNCHER_EXE
set -euo pipefail
launcher_exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_support.sh"
for tool in script python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
use_own_prefix "$work"
cp "$launcher_exe" "$work/QuarnelLauncher.exe"
cd "$work"

code=0
timeout 120 wine64 QuarnelLauncher.exe --help >redirected.txt 2>redirected-errors.txt || code=$?
[ "$code" = 0 ] || fail "--help with redirected streams ended with $code: $(cat redirected-errors.txt)"
grep -q '^quarnel-launcher \[--cli\]' redirected.txt ||
  fail "--help with redirected streams wrote: $(cat redirected.txt redirected-errors.txt)"

# script gives cmd a terminal of its own and records everything drawn on it.
timeout 120 script -qfec "wine64 cmd /c QuarnelLauncher.exe --help" typescript </dev/null \
  >/dev/null 2>&1 || fail "cmd /c QuarnelLauncher.exe --help on a terminal failed: $(cat -v typescript)"

python3 - typescript redirected.txt <<'COMPARE'
import re
import sys

shown = open(sys.argv[1], "rb").read().decode("utf-8", "replace")
expected = open(sys.argv[2], "rb").read().decode("utf-8", "replace")
# The console draws on the terminal with control sequences (cursor moves stand for blanks) and
# breaks long lines at the terminal's width; compare what is left without them and the blanks.
shown = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", shown)
shown = shown.split("\n", 1)[1] if shown.startswith("Script started") else shown
def bare(text):
    return re.sub(r"\s", "", text)
usage = bare(expected)
if not usage or usage not in bare(shown):
    print("FAIL: the console did not show the usage line", file=sys.stderr)
    print("expected:", expected.strip(), file=sys.stderr)
    print("the terminal showed:", repr(shown[:2000]), file=sys.stderr)
    sys.exit(1)
print("the console showed:", expected.strip())
COMPARE
echo "PASS"
