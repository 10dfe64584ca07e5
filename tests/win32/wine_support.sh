# shellcheck shell=bash
# Helpers for the end-to-end tests of the Windows programs under Wine (sourced).
# Debian installs Wine outside PATH.
PATH=/usr/lib/wine:$PATH
export WINEDEBUG=${WINEDEBUG:--all}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

require_file() {
  [ -f "$1" ] || fail "missing $1: $2"
}

# use_host_tools HOST_BUILD CURL_EXE: sets publish and devserver, the Linux publisher and update
# server the tests serve releases with, after checking that they and curl.exe are there.
use_host_tools() {
  publish=$1/tools/quarnel-publish
  devserver=$1/tools/quarnel-devserver
  require_file "$publish" "a Linux build with quarnel-publish (scripts/test.sh builds build-test)"
  require_file "$devserver" "a Linux build with quarnel-devserver"
  require_file "$2" "curl.exe for Windows (scripts/windows-deps.sh builds it)"
}

wine() { wine64 "$@"; }
winepath() { wine64 winepath "$@"; }

# use_own_prefix WORK: a new Wine prefix in WORK, made ready.
use_own_prefix() {
  export WINEPREFIX=$1/wineprefix
  wine64 wineboot -i >/dev/null 2>&1 || fail "Wine could not prepare its prefix $WINEPREFIX"
  wineserver -w
}

# A Wine prefix of the test's own (unless the caller chose one), and curl.exe on Wine's PATH in
# a folder of its own: the launcher looks for curl in the system folders and on PATH, never
# beside itself.
prepare_wine() {
  local work=$1 curl_exe=$2
  export WINEPREFIX=${WINEPREFIX:-$work/wineprefix}
  mkdir -p "$work/curl-bin"
  cp "$curl_exe" "$work/curl-bin/curl.exe"
  wine64 wineboot -i >/dev/null 2>&1 || fail "Wine could not prepare its prefix $WINEPREFIX"
  WINEPATH=$(winepath -w "$work/curl-bin" 2>/dev/null)
  export WINEPATH
}

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/devserver.sh"

# Runs GAME_FOLDER/QuarnelLauncher.exe with the arguments; sets code, output (standard output
# without the carriage returns of Windows line ends) and errors (standard error).
run_launcher() {
  local game=$1
  shift
  code=0
  timeout 300 wine64 "$game/QuarnelLauncher.exe" "$@" >"$game/../stdout" 2>"$game/../stderr" ||
    code=$?
  output=$(tr -d '\r' <"$game/../stdout")
  errors=$(tr -d '\r' <"$game/../stderr")
}

expect_code() {
  [ "$code" = "$1" ] || fail "exit code $code, expected $1; standard error: $errors; output: $output"
}

expect_output() {
  [ "$output" = "$1" ] || fail "standard output was:
$output
expected:
$1
standard error: $errors"
}

wait_for_file() {
  for _ in $(seq 150); do
    [ -s "$1" ] && return
    sleep 0.2
  done
  fail "$1 did not appear"
}

# Ends the Wine session of this prefix. Its desktop process, started without a display, would
# refuse every window; the next program then starts a session inside the virtual X server.
end_wine_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w
}
