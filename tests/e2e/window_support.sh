# shellcheck shell=bash
# Helpers for the tests that open the real windows under a virtual X server (sourced).
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/devserver.sh"

# wait_for_window TITLE [TENTHS]: prints the id of the first window with exactly that title once
# it exists, or nothing after TENTHS tenths of a second (default 300).
wait_for_window() {
  local window=
  for _ in $(seq "${2:-300}"); do
    window=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# wait_for_exit PID [TENTHS]: true once the process has ended, false if it still runs after
# TENTHS tenths of a second (default 100).
wait_for_exit() {
  for _ in $(seq "${2:-100}"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}

# expect_pixel SHOT X Y R G B: the screenshot's pixel at the design point is that colour, give or
# take a little for blending; counts a miss in `failures`.
failures=0
expect_pixel() {
  local shot=$1 actual r g b
  shift
  actual=$(convert "$shot" -format '%[fx:int(255*p{'"$1,$2"'}.r)] %[fx:int(255*p{'"$1,$2"'}.g)] %[fx:int(255*p{'"$1,$2"'}.b)]' info:)
  read -r r g b <<<"$actual"
  if [ $((r - $3)) -lt -14 ] || [ $((r - $3)) -gt 14 ] || [ $((g - $4)) -lt -14 ] ||
     [ $((g - $4)) -gt 14 ] || [ $((b - $5)) -lt -14 ] || [ $((b - $5)) -gt 14 ]; then
    echo "FAILED: pixel ($1, $2) is ($actual), expected about ($3 $4 $5)" >&2
    failures=$((failures + 1))
  fi
}

# The main window's frame and title bar at fixed design positions: the outer border line, the
# title bar's separator and the selected English language segment.
expect_main_window_frame() {
  expect_pixel "$1" 5 400 88 64 34
  expect_pixel "$1" 1158 34 62 46 37
  expect_pixel "$1" 1062 27 232 190 110
}

# The toolkit sees a key only when it is still down at the next frame, so keys are held a moment.
hold_key() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.05; }

# type_install_folder TEXT: replaces the setup window's folder text with TEXT.
type_install_folder() {
  xdotool mousemove 550 509 click 1
  sleep 0.2
  hold_key ctrl+a
  xdotool type --delay 30 "$1"
  sleep 0.5
}

# RFC 8032, section 7.1, test 1: the development key pair built into development builds.
development_secret=9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60
development_public=d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a

# built_in_port CMAKE_CACHE: the port of the build's origin when the build has the local
# development origin (http://127.0.0.1:PORT) and key; nothing otherwise.
built_in_port() {
  local origin key
  origin=$(sed -n 's/^QUARNEL_PUBLISHER_ORIGIN:STRING=//p' "$1")
  key=$(sed -n 's/^QUARNEL_PUBLIC_KEY:STRING=//p' "$1" | tr 'A-F' 'a-f')
  [ "$key" = "$development_public" ] || return 0
  echo "$origin" | sed -n 's|^http://127\.0\.0\.1:\([0-9][0-9]*\)$|\1|p'
}

# serve_development_release PUBLISH DEVSERVER GAME_EXE WORK PORT: a release of the demo game
# signed with the development key, served from WORK/server on PORT (the built-in origin); sets
# server. Exits 77 (skipped) when the port is taken.
serve_development_release() {
  local publish=$1 devserver=$2 game_exe=$3 work=$4 port=$5
  printf '302e020100300506032b657004220420%s' "$development_secret" | xxd -r -p |
    openssl pkey -inform DER -out "$work/key.pem"
  mkdir -p "$work/source" "$work/server/updates"
  cp "$game_exe" "$work/source/Vormi.exe"
  printf 'Quarnel of Vormi demo data\n' >"$work/source/core.pack"
  "$publish" release --key "$work/key.pem" --src "$work/source" \
    --out "$work/server/updates/live" --version 1 --package 101 --game Vormi.exe >/dev/null
  local wanted=$port
  start_devserver "$devserver" "$work/server" "$work/server.log" --port "$wanted" &&
    [ "$port" = "$wanted" ] || { echo "port $wanted is taken: skipped"; exit 77; }
}
