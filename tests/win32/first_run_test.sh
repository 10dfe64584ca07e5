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
[ -n "$(wait_for_window 'Install Quarnel of Vormi' 600)" ] ||
  { echo "the setup window did not open" >"$work/failure"; exit 0; }
sleep 2  # the size check answers
[ -z "$4" ] || import -window root "$4/wine-setup-ready.png"
type_install_folder "$2"
[ -z "$4" ] || import -window root "$4/wine-setup-typed.png"
xdotool mousemove 847 698 click 1
wait_for_exit "$setup" 300 || { echo "the setup window did not close" >"$work/failure"; exit 0; }
main=$(wait_for_window 'Quarnel of Vormi Launcher' 600)
[ -n "$main" ] || { echo "the installed launcher's window did not open" >"$work/failure"; exit 0; }
for _ in $(seq 600); do
  [ -f "$folder/.quarnel_launcher/state.json" ] && break
  sleep 0.1
done
sleep 2
[ -z "$4" ] || import -window root "$4/wine-main-after-first-run.png"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 1078)) $((Y + 719)) click 1
for _ in $(seq 200); do
  xdotool search --name '^Quarnel of Vormi Launcher$' >/dev/null 2>&1 || break
  sleep 0.1
done
PLAYER
chmod +x "$work/player.sh"
printf '%s' "$folder" >"$work/folder.txt"

xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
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
