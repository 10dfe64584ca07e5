#!/usr/bin/env bash
# A player's first run under a virtual X server: the built launcher alone in an empty folder,
# HOME in a fresh folder, the update server at the built-in origin. The folder field is typed and
# Install clicked through the X server; the installed copy must then hold the program and
# launcher.json, the shortcuts that were asked for, and the uninstall entry.
#
#   first_run_gui_test.sh BUILD_DIR [SHOTS_DIR]
#
# With SHOTS_DIR it also leaves screenshots of the setup window there. Exits 77 (skipped) when
# this build cannot be served locally: its origin is not http://127.0.0.1:PORT, or its public key
# is not the development key, whose private half is the published test vector used below.
set -euo pipefail

build=$(cd "$1" && pwd)
support=$(cd "$(dirname "$0")" && pwd)/window_support.sh
. "$support"
shots=${2:-}
[ -z "$shots" ] || shots=$(mkdir -p "$2" && cd "$2" && pwd)
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

setting() { sed -n "s/^$1:STRING=//p" "$build/CMakeCache.txt"; }
origin=$(setting QUARNEL_PUBLISHER_ORIGIN)
port=$(built_in_port "$build/CMakeCache.txt")
if [ -z "$port" ]; then
  echo "this build's origin or key is not the local development one: skipped"
  exit 77
fi
need_window_tools xvfb-run xdotool import

use_work_folder

# A release of the demo game signed with the development key, served at the built-in origin.
serve_development_release "$build/tools/quarnel-publish" "$build/tools/quarnel-devserver" \
  "$build/tools/quarnel-demo-game" "$work" "$port"

# One player's first run; the steps run inside the virtual X server.
cat >"$work/player.sh" <<'PLAYER'
#!/usr/bin/env bash
# player.sh PLAYER_DIR FOLDER_TEXT UNTICK_BOTH SHOTS_DIR SUPPORT
set -u
player=$1
. "$5"
downloads=$player/downloads
# The window's graphics libraries keep memory to the end; leaks are not this test's concern.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export HOME=$player/home USERPROFILE=$player/profile APPDATA=$player/appdata LANG=en_US.UTF-8
unset LOCALAPPDATA LC_ALL QUARNEL_LANG
(cd "$downloads" && exec ./QuarnelLauncher.exe >"$player/setup.out" 2>&1) &
setup=$!
failed() {
  echo "$*" >"$player/setup.failure"
  kill "$setup" 2>/dev/null
  exit 0
}
# Where the player got to, so a run that ends by the test's time limit shows which step was slow.
step() { echo "  ${SECONDS} s: $*"; }
window=$(wait_for_window 'Install Quarnel of Vormi')
[ -n "$window" ] || failed "the setup window did not show: $(process_state "$setup")"
step "the setup window shows"
# The window shows only once it is drawn.
shoot_window "$window" "$player/first.png"
looks_like "$player/first.png" "$setup_window_drawn" ||
  failed "the setup window was visible before it was drawn: $mismatches"
# The size check has answered and the suggested folder is accepted: Install is lit.
wait_for_look "$window" "$player/ready.png" 120 "$install_lit" ||
  failed "the setup window did not light Install: $mismatches"
step "Install is lit"
[ -z "$4" ] || cp "$player/ready.png" "$4/setup-ready.png"
type_install_folder "$2"
if [ "$3" = untick ]; then
  xdotool mousemove $((wx + 330)) $((wy + 608)) click 1
  xdotool mousemove $((wx + 330)) $((wy + 646)) click 1
fi
wait_for_look "$window" "$player/typed.png" 120 "$install_lit" ||
  failed "Install was not lit for the typed folder: $mismatches"
[ -z "$4" ] || cp "$player/typed.png" "$4/setup-typed.png"
xdotool mousemove $((wx + 847)) $((wy + 698)) click 1
step "Install clicked"
if ! wait_for_exit "$setup"; then
  import -window root "$player/still-open.png"
  failed "the setup window did not close"
fi
wait "$setup"
echo $? >"$player/setup.code"
step "the setup window closed"
# It closed only once the installed launcher's window was on screen: no moment without a window.
xdotool search --onlyvisible --name '^Quarnel of Vormi Launcher$' >/dev/null 2>&1 ||
  failed "the setup window closed before the main window showed"
[ "$3" = keep ] || exit 0

# The installed launcher, started by the setup window with --first-run, opens the main window
# and downloads the game; Play starts it and, with close on play, ends the launcher.
folder=$2
main=$(wait_for_window 'Quarnel of Vormi Launcher')
[ -n "$main" ] || { echo "the main window did not show" >"$player/main.failure"; exit 0; }
step "the main window shows"
shoot_window "$main" "$player/main-first.png"
looks_like "$player/main-first.png" "${main_window_frame[@]}" ||
  { echo "the main window was visible before it was drawn: $mismatches" >"$player/main.failure"; exit 0; }
if ! wait_for_files 120 "$folder/.quarnel_launcher/state.json" ||
  ! wait_for_look "$main" "$player/main.png" 120 "$play_lit"; then
  echo "the main window did not show the game ready: $mismatches" >"$player/main.failure"
  exit 0
fi
step "the game is ready"
[ -z "$4" ] || cp "$player/main.png" "$4/main-after-first-run.png"
xdotool mousemove $((wx + 1078)) $((wy + 719)) click 1
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^Quarnel of Vormi Launcher$' >/dev/null 2>&1 || break
  sleep 0.1
done

PLAYER
chmod +x "$work/player.sh"

# first_run NAME FOLDER UNTICK: a fresh player whose launcher sits alone in downloads.
first_run() {
  local player=$work/$1
  mkdir -p "$player/downloads" "$player/home" "$player/profile/Desktop" "$player/appdata"
  cp "$build/launcher/quarnel-launcher" "$player/downloads/QuarnelLauncher.exe"
  on_virtual_screen 1280x800 "$work/player.sh" "$player" "$2" "$3" "${4:-}" "$support"
  [ ! -f "$player/setup.failure" ] || fail "$1: $(cat "$player/setup.failure") ($player/setup.out: $(cat "$player/setup.out"))"
  [ "$(cat "$player/setup.code")" = 0 ] || fail "$1: the setup window ended with $(cat "$player/setup.code"): $(cat "$player/setup.out")"
}

# installed PLAYER FOLDER: the program, launcher.json and the uninstall entry are there.
check_installed() {
  local player=$work/$1 folder=$2
  [ -f "$folder/QuarnelLauncher.exe" ] ||
    fail "$1: no QuarnelLauncher.exe in $folder; installed: $(find "$player" -name launcher.json)"
  cmp -s "$folder/QuarnelLauncher.exe" "$build/launcher/quarnel-launcher" ||
    fail "$1: the installed program is not a copy of the built launcher"
  [ -x "$folder/QuarnelLauncher.exe" ] || fail "$1: the installed program cannot be started"
  grep -q "\"manifest\": \"$origin/updates/live/manifest.json\"" "$folder/launcher.json" ||
    fail "$1: launcher.json does not name the built-in manifest: $(cat "$folder/launcher.json")"
  [ -z "$(ls -A "$player/downloads" | grep -v '^QuarnelLauncher.exe$')" ] ||
    fail "$1: the download folder gained files: $(ls -A "$player/downloads")"
  local registry=$player/home/.config/quarnel-of-vormi/registry.json
  grep -q '"InstallLocation":{"data":"'"$folder"'"' "$registry" ||
    fail "$1: no uninstall entry for $folder in $(cat "$registry" 2>/dev/null)"
}

echo "== a player who keeps both shortcuts"
folder=$work/kept/home/Games/Quarnel
first_run kept "$folder" keep "$shots"
check_installed kept "$folder"
[ -f "$work/kept/profile/Desktop/Quarnel of Vormi.lnk" ] || fail "kept: no desktop shortcut"
[ -f "$work/kept/appdata/Microsoft/Windows/Start Menu/Programs/Quarnel of Vormi.lnk" ] ||
  fail "kept: no Start-menu shortcut"

[ ! -f "$work/kept/main.failure" ] || fail "kept: $(cat "$work/kept/main.failure")"
for _ in $(seq 50); do
  [ -s "$folder/demo-game-report.txt" ] && break
  sleep 0.1
done
grep -q '^ticket: valid package=101$' "$folder/demo-game-report.txt" 2>/dev/null ||
  fail "kept: Play in the main window did not start the game with a valid ticket"

echo "== the same player uninstalls"
# Told Yes beforehand: SDL's own message box cannot be driven under a bare virtual X server.
mkdir -p "$folder/saves" && echo "the player's" >"$folder/saves/slot1.sav"
uninstalled=0
HOME=$work/kept/home USERPROFILE=$work/kept/profile APPDATA=$work/kept/appdata \
  ASAN_OPTIONS=detect_leaks=0 "$folder/QuarnelLauncher.exe" --uninstall --yes \
  >"$work/kept/uninstall.out" 2>&1 || uninstalled=$?
[ "$uninstalled" = 0 ] || fail "kept: the uninstall ended with $uninstalled: $(cat "$work/kept/uninstall.out")"
# Everything the launcher put there goes (the program a moment after the launcher ended); the
# player's own file and so the folder stay.
for _ in $(seq 60); do
  [ -e "$folder/QuarnelLauncher.exe" ] || break
  sleep 0.1
done
for gone in QuarnelLauncher.exe Vormi.exe core.pack launcher.json .quarnel_launcher; do
  [ ! -e "$folder/$gone" ] || fail "kept: $gone is still in the game folder after the uninstall"
done
[ "$(cat "$folder/saves/slot1.sav")" = "the player's" ] || fail "kept: the player's save is gone"
[ ! -e "$work/kept/profile/Desktop/Quarnel of Vormi.lnk" ] || fail "kept: the desktop shortcut stayed"
! grep -q '"InstallLocation"' "$work/kept/home/.config/quarnel-of-vormi/registry.json" ||
  fail "kept: the uninstall entry stayed"

echo "== a player who unticks both shortcuts"
folder=$work/none/home/Games/Quarnel
first_run none "$folder" untick
check_installed none "$folder"
shortcuts=$(find "$work/none" -name '*.lnk')
[ -z "$shortcuts" ] || fail "none: shortcuts were made: $shortcuts"

echo "== a player whose setup program predates a key rotation"
# The studio moves to a new key with a handover from the built-in one: the setup window's size
# check follows it (Install would stay dark otherwise), and the installation starts from the new key.
"$build/tools/quarnel-publish" keygen --out "$work/key-2.pem" >"$work/new-key.txt"
new_key=$(head -c 64 "$work/new-key.txt")
"$build/tools/quarnel-publish" release --key "$work/key-2.pem" --src "$work/source" \
  --out "$work/server/updates/live" --version 2 --package 102 --game Vormi.exe \
  --rotate-key --old-key "$work/key.pem" >/dev/null
folder=$work/rotated/home/Games/Quarnel
first_run rotated "$folder" untick
check_installed rotated "$folder"
wait_for_files 120 "$folder/.quarnel_launcher/trusted_key.json" ||
  fail "rotated: the installation keeps no key"
grep -q "\"key\":\"$new_key\"" "$folder/.quarnel_launcher/trusted_key.json" ||
  fail "rotated: the installation does not trust the new key: $(cat "$folder/.quarnel_launcher/trusted_key.json")"

echo "first runs installed as asked"
