#!/usr/bin/env bash
# The Windows launcher's main window under Wine and a virtual X server: it opens in a game folder
# whose launcher.json names the Linux update server, installs the release, and is drawn: the
# window border, the title bar's separator and the selected language segment have their colours
# at their design positions. The close button then ends the run normally.
#   main_window_test.sh LAUNCHER_EXE CURL_EXE HOST_BUILD [SHOT.png]
set -euo pipefail
launcher_exe=$1 curl_exe=$2 host_build=$3 shot_copy=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_support.sh"
support=$here/../e2e/window_support.sh
. "$support"
for tool in xvfb-run xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
use_host_tools "$host_build" "$curl_exe"

work=$(mktemp -d)
trap 'stop_devserver; rm -rf "$work"' EXIT
prepare_wine "$work" "$curl_exe"
end_wine_session

"$publish" keygen --out "$work/key.pem" >"$work/public_key.txt"
mkdir -p "$work/source" "$work/game"
printf 'MZ stand-in for the game\n' >"$work/source/Vormi.exe"
printf 'Quarnel of Vormi demo data\n' >"$work/source/data.pack"
"$publish" release --key "$work/key.pem" --src "$work/source" \
  --out "$work/server/updates/live" --version 1 --package 101 --game Vormi.exe >/dev/null
start_devserver "$devserver" "$work/server" "$work/server.log"
cp "$launcher_exe" "$work/game/QuarnelLauncher.exe"
cat >"$work/game/launcher.json" <<CONFIG
{"manifest":"http://127.0.0.1:$port/updates/live/manifest.json",
 "public_key":"$(head -c 64 "$work/public_key.txt")"}
CONFIG

cat >"$work/player.sh" <<'PLAYER'
#!/usr/bin/env bash
# player.sh WORK SUPPORT: runs inside the virtual X server; what went wrong goes to WORK/failure.
set -u
work=$1
. "$2"
failed() { echo "$*" >>"$work/failure"; }
wine64 "$work/game/QuarnelLauncher.exe" --lang en >"$work/window.out" 2>&1 &
launcher=$!
window=$(wait_for_window 'Quarnel of Vormi Launcher' 1800)
[ -n "$window" ] || { failed "the window did not show"; exit 0; }
wait_for_files 180 "$work/game/data.pack" "$work/game/.quarnel_launcher/state.json" ||
  failed "the release was not installed"
wait_for_look "$window" "$work/shot.png" 180 "${main_window_frame[@]}" "$play_lit" ||
  { failed "the window did not show the installed release ready: $mismatches"; kill "$launcher"; exit 0; }
xdotool mousemove $((wx + 1228)) $((wy + 34)) click 1
if ! wait_for_exit "$launcher" 1200; then
  failed "the close button did not close the window"
  kill "$launcher"
fi
wait "$launcher"
echo "exit $?" >"$work/exit.txt"
PLAYER
chmod +x "$work/player.sh"

on_virtual_screen 1400x900 "$work/player.sh" "$work" "$support" ||
  { cat "$work/window.out" >&2 || true; fail "the window run"; }
[ -z "$shot_copy" ] || cp "$work/shot.png" "$shot_copy"
[ ! -s "$work/failure" ] || fail "$(cat "$work/failure"); $(cat "$work/window.out")"
[ "$(cat "$work/exit.txt")" = "exit 0" ] ||
  { echo "FAILED: the window ended with $(cat "$work/exit.txt")" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
