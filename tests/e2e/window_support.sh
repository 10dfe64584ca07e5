# shellcheck shell=bash
# Helpers for the tests that open the real windows under a virtual X server (sourced).
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/devserver.sh"

# This file's own path, for the scripts that run under the virtual X server to source.
window_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/window_support.sh

# need_window_tools TOOL...: exits 77 (skipped) when a tool the window tests use is missing.
need_window_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
  done
}

# on_virtual_screen WIDTHxHEIGHT COMMAND...: runs COMMAND under a virtual X server of that size.
# Without -noreset the server resets whenever its last client leaves, and a program that connects
# during the reset loses its connection: on a busy machine the launcher sometimes connected just
# as a poll of the test ended.
on_virtual_screen() {
  local size=$1
  shift
  xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp -noreset" "$@"
}

# wait_for_window TITLE [TENTHS]: prints the id of the first visible window with exactly that
# title once there is one, or nothing after TENTHS tenths of a second (default 600). The windows
# show only once their first frame is drawn.
wait_for_window() {
  local window=
  for _ in $(seq "${2:-600}"); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# wait_for_exit PID [TENTHS]: true once the process has ended, false if it still runs after
# TENTHS tenths of a second (default 600).
wait_for_exit() {
  for _ in $(seq "${2:-600}"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}

# wait_for_files SECONDS FILE...: true once every file exists, false after SECONDS.
wait_for_files() {
  local end=$((SECONDS + $1)) file
  shift
  while :; do
    for file in "$@"; do [ -e "$file" ] || break; done
    [ -e "$file" ] && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# shoot_window WINDOW SHOT: a screenshot of the window's 1280 x 800 design area; sets wx and wy
# to the window's position on screen, which clicks are made relative to.
shoot_window() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  wx=$X wy=$Y
  import -window root -crop "1280x800+$X+$Y" +repage "$2"
}

# looks_like SHOT "X Y R G B"...: true when every pixel at its design point is that colour, give
# or take a little for blending; lists the pixels that are not in `mismatches`.
looks_like() {
  local shot=$1 format= spec x y r g b actual ar ag ab
  shift
  for spec in "$@"; do
    read -r x y _ <<<"$spec"
    format+="%[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]\n"
  done
  mapfile -t actual < <(convert "$shot" -format "$format" info: 2>/dev/null)
  mismatches=
  local i=0
  for spec in "$@"; do
    read -r x y r g b <<<"$spec"
    read -r ar ag ab <<<"${actual[$i]:-}"
    i=$((i + 1))
    if [ -z "$ab" ] || [ $((ar - r)) -lt -14 ] || [ $((ar - r)) -gt 14 ] ||
       [ $((ag - g)) -lt -14 ] || [ $((ag - g)) -gt 14 ] || [ $((ab - b)) -lt -14 ] ||
       [ $((ab - b)) -gt 14 ]; then
      mismatches+="($x, $y) is (${ar:-?} ${ag:-?} ${ab:-?}), expected about ($r $g $b); "
    fi
  done
  [ -z "$mismatches" ]
}

# wait_for_look WINDOW SHOT SECONDS "X Y R G B"...: takes screenshots of the window until it
# shows every pixel; false after SECONDS, with the last screenshot left in SHOT.
wait_for_look() {
  local window=$1 shot=$2 end=$((SECONDS + $3))
  shift 3
  while :; do
    shoot_window "$window" "$shot" 2>/dev/null && looks_like "$shot" "$@" && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# expect_pixel SHOT X Y R G B: the screenshot's pixel at the design point is that colour, give or
# take a little for blending; counts a miss in `failures`.
failures=0
expect_pixel() {
  local shot=$1
  shift
  if ! looks_like "$shot" "$*"; then
    echo "FAILED: pixel $mismatches" >&2
    failures=$((failures + 1))
  fi
}

# The main window's frame and title bar at fixed design positions: the outer border line, the
# title bar's separator and the selected English language segment.
main_window_frame=("5 400 88 64 34" "1158 34 62 46 37" "1062 27 232 190 110")
expect_main_window_frame() {
  local spec
  for spec in "${main_window_frame[@]}"; do expect_pixel "$1" $spec; done
}

# Play's triangle in its lit colour: the game is installed and ready.
play_lit="1034 719 255 243 222"
# The PT language segment selected (gold).
pt_selected="1015 27 232 190 110"
# The setup window's Install button lit (red, not grey).
install_lit="760 698 88 21 12"
# The setup window drawn: the backdrop at its left edge.
setup_window_drawn="10 400 57 23 13"

# process_state PID: what became of a program a test waits for, for its failure message.
process_state() {
  if kill -0 "$1" 2>/dev/null; then
    local fields
    read -ra fields <"/proc/$1/stat"
    # Without a socket it has lost its display connection.
    echo "it still runs (state ${fields[2]}, $(cpu_ticks "$1") ticks of processor time," \
      "$(find "/proc/$1/fd" -lname 'socket:*' 2>/dev/null | wc -l) sockets," \
      "$(xdotool search --name 'Quarnel' 2>/dev/null | wc -l) windows named Quarnel)"
  else
    echo "it has ended"
  fi
}

# cpu_ticks PID: the process's processor time so far, in clock ticks.
cpu_ticks() {
  local fields
  read -ra fields <"/proc/$1/stat"
  # The fields after the command, which may hold spaces: utime and stime are the 14th and 15th.
  local rest=${fields[*]}
  rest=${rest##*) }
  read -ra fields <<<"$rest"
  echo $((fields[11] + fields[12]))
}

# expect_idle PID SECONDS: the window process uses well under half a core while nobody touches
# it (it sleeps between the frames its screens ask for); counts a miss in `failures`.
expect_idle() {
  local before after used limit hz
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$1")
  sleep "$2"
  after=$(cpu_ticks "$1")
  used=$((after - before))
  limit=$((hz * $2 * 3 / 10))
  echo "idle window: $used of $((hz * $2)) ticks in $2 s" >&2
  if [ "$used" -gt "$limit" ]; then
    echo "FAILED: the idle window used $used clock ticks in $2 s (limit $limit)" >&2
    failures=$((failures + 1))
  fi
}

# type_install_folder TEXT: replaces the setup window's folder text with TEXT, typed at full
# speed.
type_install_folder() {
  xdotool mousemove 550 509 click 1
  xdotool key --delay 0 ctrl+a BackSpace
  xdotool type --delay 0 "$1"
}

# start_main_window: inside a test's virtual X server, starts WORK/game/QuarnelLauncher.exe in
# English without its warm step (output in WORK/window.out) and sets `launcher` and `window` once
# the window shows; otherwise calls the test's `failed` and exits.
start_main_window() {
  # The graphics libraries keep memory to the end; leaks are not these tests' concern.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 QUARNEL_NO_WARM=1
  "$work/game/QuarnelLauncher.exe" --lang en >"$work/window.out" 2>&1 &
  launcher=$!
  window=$(wait_for_window 'Quarnel of Vormi Launcher')
  [ -n "$window" ] || { failed "the window did not show: $(process_state "$launcher")"; exit 1; }
}

# serve_demo_with_news BUILD [MORE_JSON]: the demo release (publish_demo_release) and the news
# feed read from standard input, served by a local update server; the built launcher in
# WORK/game with a launcher.json naming that server, MORE_JSON added to it.
serve_demo_with_news() {
  local build=$1
  publish_demo_release "$build"
  cat >"$work/server/vormi_launcher_feed.php"
  start_devserver "$build/tools/quarnel-devserver" "$work/server" "$work/server.log"
  cp "$build/launcher/quarnel-launcher" "$work/game/QuarnelLauncher.exe"
  write_launcher_json "$work/game" "$port" "$(head -c 64 "$work/public_key.txt")" "${2:-}"
}

# run_window_script SCRIPT: runs SCRIPT WORK SUPPORT under a 1400 x 900 virtual X server; when
# the run itself fails, the launcher's output (WORK/window.out) goes to standard error. What the
# script found wrong it leaves in WORK/failure (see failed), for exit_on_window_failures.
run_window_script() {
  chmod +x "$1"
  on_virtual_screen 1400x900 "$1" "$work" "$window_support" ||
    { cat "$work/window.out" >&2 || true; echo "FAILED: the window run" >&2; }
}

# failed TEXT: in a script run by run_window_script, records what went wrong.
failed() { echo "$*" >>"$work/failure"; }

# exit_on_window_failures: exits 1, naming each, when the window script recorded failures.
exit_on_window_failures() {
  if [ -s "$work/failure" ]; then
    sed 's/^/FAILED: /' "$work/failure" >&2
    exit 1
  fi
}

# publish_demo_release BUILD: version 1 (package 101) of the demo game with a data file, signed
# with a fresh key (WORK/key.pem, its public key in WORK/public_key.txt) and published into
# WORK/server/updates/live; and an empty game folder WORK/game.
publish_demo_release() {
  local build=$1
  "$build/tools/quarnel-publish" keygen --out "$work/key.pem" >"$work/public_key.txt"
  mkdir -p "$work/source" "$work/server/updates" "$work/game"
  cp "$build/tools/quarnel-demo-game" "$work/source/Vormi.exe"
  printf 'Quarnel of Vormi demo data\n' >"$work/source/data.pack"
  "$build/tools/quarnel-publish" release --key "$work/key.pem" --src "$work/source" \
    --out "$work/server/updates/live" --version 1 --package 101 --game Vormi.exe >/dev/null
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
