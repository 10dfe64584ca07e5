#!/usr/bin/env bash
# A player's first run of the Windows launcher under Wine and a virtual X server: the program
# alone in a Downloads folder opens the setup window; the install folder is typed and Install
# clicked. The installed copy then holds the program and launcher.json, the desktop and
# Start-menu shortcuts exist, Wine's registry has the uninstall entry, and the installed launcher
# opens the main window, installs the game from the built-in origin and starts it with a valid
# ticket from Play. Skipped (77) when the build's origin or key is not the local development one.
#   first_run_test.sh LAUNCHER_EXE DEMO_GAME_EXE CURL_EXE HOST_BUILD WINDOWS_BUILD [SHOTS_DIR]
set -euo pipefail
launcher_exe=$1 demo_game_exe=$2 curl_exe=$3 host_build=$4 windows_build=$5 shots=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_support.sh"
support=$here/../e2e/window_support.sh
for tool in xvfb-run xdotool import openssl xxd; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
use_host_tools "$host_build" "$curl_exe"

. "$support"
origin=$(sed -n 's/^QUARNEL_PUBLISHER_ORIGIN:STRING=//p' "$windows_build/CMakeCache.txt")
port=$(built_in_port "$windows_build/CMakeCache.txt")
if [ -z "$port" ]; then
  echo "this build's origin or key is not the local development one: skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'stop_devserver; wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
# A fresh prefix and home of the test's own, so that the shortcuts land in the test's folders;
# Wine's menu builder would copy them into the real desktop menus.
export HOME=$work/home WINEPREFIX=$work/wineprefix WINEDLLOVERRIDES=winemenubuilder.exe=d
mkdir -p "$HOME"
prepare_wine "$work" "$curl_exe"
end_wine_session

serve_development_release "$publish" "$devserver" "$demo_game_exe" "$work" "$port"

downloads=$work/Downloads
mkdir -p "$downloads"
cp "$launcher_exe" "$downloads/QuarnelLauncher.exe"
folder_text='C:\Games\Quarnel of Vormi'
folder=$WINEPREFIX/drive_c/Games/Quarnel\ of\ Vormi

cat >"$work/player.sh" <<'PLAYER'
#!/usr/bin/env bash
# player.sh WORK FOLDER_TEXT SUPPORT SHOTS_DIR: runs inside the virtual X server.
set -u
work=$1 folder=$(cat "$work/folder.txt")
. "$3"
(cd "$work/Downloads" && exec wine64 ./QuarnelLauncher.exe --lang en >"$work/setup.out" 2>&1) &
setup=$!
failed() {
  echo "$*" >"$work/failure"
  exit 0
}
window=$(wait_for_window 'Install Quarnel of Vormi' 1800)
[ -n "$window" ] || failed "the setup window did not show"
# The size check has answered and the suggested folder is accepted: Install is lit.
wait_for_look "$window" "$work/ready.png" 180 "$install_lit" ||
  failed "the setup window did not light Install: $mismatches"
[ -z "$4" ] || cp "$work/ready.png" "$4/wine-setup-ready.png"
type_install_folder "$2"
wait_for_look "$window" "$work/typed.png" 180 "$install_lit" ||
  failed "Install was not lit for the typed folder: $mismatches"
[ -z "$4" ] || cp "$work/typed.png" "$4/wine-setup-typed.png"
xdotool mousemove $((wx + 847)) $((wy + 698)) click 1
wait_for_exit "$setup" 1200 || failed "the setup window did not close"
main=$(wait_for_window 'Quarnel of Vormi Launcher' 1800)
[ -n "$main" ] || failed "the installed launcher's window did not show"
wait_for_files 180 "$folder/.quarnel_launcher/state.json" ||
  failed "the installed launcher did not install the game"
wait_for_look "$main" "$work/main.png" 180 "$play_lit" ||
  failed "the main window did not show the game ready: $mismatches"
[ -z "$4" ] || cp "$work/main.png" "$4/wine-main-after-first-run.png"
xdotool mousemove $((wx + 1078)) $((wy + 719)) click 1
for _ in $(seq 600); do
  xdotool search --onlyvisible --name '^Quarnel of Vormi Launcher$' >/dev/null 2>&1 || break
  sleep 0.1
done
PLAYER
chmod +x "$work/player.sh"
printf '%s' "$folder" >"$work/folder.txt"

on_virtual_screen 1280x800 \
  "$work/player.sh" "$work" "$folder_text" "$support" "$shots"
[ ! -f "$work/failure" ] || fail "$(cat "$work/failure"); setup: $(cat "$work/setup.out")"

cmp -s "$folder/QuarnelLauncher.exe" "$launcher_exe" ||
  fail "the installed program is not a copy of the launcher"
grep -q "\"manifest\": \"$origin/updates/live/manifest.json\"" "$folder/launcher.json" ||
  fail "launcher.json does not name the built-in manifest"
[ "$(ls -A "$downloads")" = QuarnelLauncher.exe ] || fail "the Downloads folder gained files"
shortcuts=$(find "$WINEPREFIX/drive_c/users" "$HOME" -name 'Quarnel of Vormi.lnk' 2>/dev/null |
  sort -u | wc -l)
[ "$shortcuts" = 2 ] || fail "expected the desktop and the Start-menu shortcut, found $shortcuts"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuarnelOfVormi'
wine64 reg query "$uninstall_key" /v InstallLocation 2>/dev/null | tr -d '\r' |
  grep -qF "$folder_text" || fail "no uninstall entry for $folder_text"
for _ in $(seq 100); do
  [ -s "$folder/demo-game-report.txt" ] && break
  sleep 0.1
done
grep -q '^ticket: valid package=101' "$folder/demo-game-report.txt" 2>/dev/null ||
  fail "Play did not start the game with a valid ticket"
echo "PASS"
