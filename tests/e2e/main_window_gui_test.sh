#!/usr/bin/env bash
# The main window for real, under a virtual X server: the built launcher opens it in a game
# folder whose launcher.json names a local update server, installs the release and shows the
# news, and is then looked at and clicked as a player would: the title bar, the gold language
# segment and the window border at fixed design positions; a click on the other language is
# saved; the close button ends the run normally. A second run is up to date, and its Play
# button starts the demo game with a valid ticket and closes the launcher.
#
#   main_window_gui_test.sh BUILD_DIR [SHOT.png]
set -euo pipefail

build=$(cd "$1" && pwd)
. "$(dirname "$0")/window_support.sh"
shot_copy=${2:-}
need_window_tools xvfb-run xdotool import convert

use_work_folder
today=$(date -u +%F)
links='"links":{"site":"https://example.com/","wiki":"https://example.com/wiki"}'
serve_demo_with_news "$build" "$links" <<FEED
{"format":1,
 "en":{"news":[{"title":"Welcome to the demo","date":"$today","tag":"news",
                "text":"This release was published and signed on this machine a moment ago."},
               {"title":"The Ember Festival","date":"$today","tag":"event",
                "text":"Lanterns over the citadel."}],
       "changelog":[{"title":"Build 101","build":"101","date":"$today","lines":["First release"]}]},
 "pt-BR":{"news":[{"title":"Bem-vindo ao demo","date":"$today","tag":"news","text":"Demo."}]}}
FEED

cat >"$work/player.sh" <<'PLAYER'
#!/usr/bin/env bash
# player.sh WORK SUPPORT: runs inside the virtual X server. Every step waits for the window to
# show the state it acts on; what went wrong is written to WORK/failure.
set -u
work=$1
. "$2"
start_main_window
# The window shows only once it is drawn: its frame is there the moment it is visible.
shoot_window "$window" "$work/first.png"
looks_like "$work/first.png" "${main_window_frame[@]}" ||
  failed "the window was visible before it was drawn: $mismatches"
# The first update installs the release; the window then shows it ready, Play lit.
wait_for_files 120 "$work/game/data.pack" "$work/game/.quarnel_launcher/state.json" ||
  failed "the release was not installed"
wait_for_look "$window" "$work/shot.png" 120 "${main_window_frame[@]}" "$play_lit" ||
  { failed "the window did not show the installed release ready: $mismatches"; exit 1; }
expect_idle "$launcher" 4
[ "$failures" -eq 0 ] || failed "the idle window did not sleep"
# The other language's segment (PT), then the close button, at their design positions.
xdotool mousemove $((wx + 1032)) $((wy + 34)) click 1
for _ in $(seq 300); do
  grep -q '"lang":"pt"' "$work/game/.quarnel_launcher/settings.json" 2>/dev/null && break
  sleep 0.1
done
wait_for_look "$window" "$work/pt.png" 60 "$pt_selected" ||
  failed "the window did not show PT selected: $mismatches"
xdotool mousemove $((wx + 1228)) $((wy + 34)) click 1
if ! wait_for_exit "$launcher"; then
  failed "the close button did not close the window"
  kill "$launcher"
fi
wait "$launcher"
echo "exit $?" >"$work/exit.txt"

# Up to date now: Play (the centre of the play button) starts the game and, with close on play,
# closes the launcher.
"$work/game/QuarnelLauncher.exe" --lang en >"$work/window2.out" 2>&1 &
launcher=$!
window=$(wait_for_window 'Quarnel of Vormi Launcher')
[ -n "$window" ] ||
  { failed "the second run's window did not show: $(process_state "$launcher")"; exit 1; }
wait_for_look "$window" "$work/shot2.png" 120 "$play_lit" ||
  failed "the second run did not show Play lit: $mismatches"
xdotool mousemove $((wx + 1078)) $((wy + 719)) click 1
wait_for_exit "$launcher" || { failed "Play did not close the launcher"; kill "$launcher"; }
wait "$launcher"
echo "exit $?" >"$work/exit2.txt"
PLAYER

run_window_script "$work/player.sh"
[ -z "$shot_copy" ] || cp "$work/shot.png" "$shot_copy"
exit_on_window_failures

expect_main_window_frame "$work/shot.png"

grep -q '"lang":"pt"' "$work/game/.quarnel_launcher/settings.json" ||
  { echo "FAILED: the click on PT was not saved" >&2; failures=$((failures + 1)); }
[ "$(cat "$work/exit.txt")" = "exit 0" ] ||
  { echo "FAILED: the window ended with $(cat "$work/exit.txt")" >&2; failures=$((failures + 1)); }
[ "$(cat "$work/exit2.txt")" = "exit 0" ] ||
  { echo "FAILED: the Play run ended with $(cat "$work/exit2.txt")" >&2; failures=$((failures + 1)); }
for _ in $(seq 50); do
  [ -s "$work/game/demo-game-report.txt" ] && break
  sleep 0.1
done
grep -q '^ticket: valid package=101$' "$work/game/demo-game-report.txt" ||
  { echo "FAILED: Play did not start the game with a valid ticket" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "main window: passed"
