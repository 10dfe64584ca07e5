#!/usr/bin/env bash
# Runs a Windows program of this project under Wine, with the curl.exe that
# scripts/windows-deps.sh built on Wine's PATH: Wine has no curl of its own (Windows 10 and later
# have one in the system folder, which is where the launcher looks first).
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
# WINEPREFIX chooses the Wine folder as usual (default ~/.wine).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$("$root/scripts/windows-deps.sh")
export WINEDEBUG=${WINEDEBUG:--all}
# Wine names files on the Linux side in the locale's encoding; without a UTF-8 locale it cannot
# make a file whose Windows name has letters beyond ASCII.
export LANG=${LANG:-C.UTF-8}
# No offers to download Wine's .NET and HTML engines, no menu entries for the shortcuts made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=;winemenubuilder.exe=d}
WINEPATH=$(/usr/lib/wine/wine64 winepath -w "$deps/bin" 2>/dev/null)
export WINEPATH
exec /usr/lib/wine/wine64 "$@"
