#!/usr/bin/env bash
# The main window left alone with the news showing, under a virtual X server: once the release is
# installed and Play is lit, nothing moves on screen but the news carousel, which steps every 8
# seconds, so the window sleeps between those steps. Over 10 seconds it must stay under 3 % of
# a core (a window that drew a few frames a second for the carousel used about 12 %), and the
# carousel must still have stepped.
#
#   main_window_idle_gui_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
. "$(dirname "$0")/window_support.sh"
need_window_tools xvfb-run xdotool import convert

use_work_folder
today=$(date -u +%F)
serve_demo_with_news "$build" <<FEED
{"format":1,
 "en":{"news":[{"title":"First","date":"$today","tag":"news","text":"One."},
               {"title":"Second","date":"$today","tag":"event","text":"Two."},
               {"title":"Third","date":"$today","tag":"notice","text":"Three."}]}}
FEED

cat >"$work/idle.sh" <<'IDLE'
#!/usr/bin/env bash
# idle.sh WORK SUPPORT: runs inside the virtual X server; what went wrong goes to WORK/failure.
set -u
work=$1
. "$2"
start_main_window
# The pointer off the window, so no card is hovered and holds the carousel.
xdotool mousemove 0 0
wait_for_look "$window" "$work/ready.png" 120 "$play_lit" ||
  { failed "the window did not show the installed release ready: $mismatches"; exit 1; }
# The progress bar's last glide to full.
sleep 2
shoot_window "$window" "$work/before.png"
hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$launcher")
sleep 10
used=$(($(cpu_ticks "$launcher") - before))
echo "$used $((hz * 10))" >"$work/ticks"
shoot_window "$window" "$work/after.png"
# A slow machine may see the news pictures arrive late, which starts the carousel's wait anew;
# one more step's time lets it show that it steps on its own.
sleep 9
shoot_window "$window" "$work/later.png"
kill "$launcher"
wait "$launcher"
IDLE

run_window_script "$work/idle.sh"
exit_on_window_failures

read -r used available <"$work/ticks"
echo "idle window with news: $used of $available clock ticks in 10 s"
if [ $((used * 100)) -ge $((available * 3)) ]; then
  echo "FAILED: the idle window used $used clock ticks in 10 s, 3 % of a core or more" >&2
  failures=$((failures + 1))
fi
# The three page dots lie 10 apart from x 1154 on y 468; the selected one is gold. Ten seconds
# (nineteen when the wait started anew) hold at least one step of the carousel, so the gold dot
# has moved.
gold_dot() {
  local i
  for i in 0 1 2; do
    if looks_like "$1" "$((1154 + 10 * i)) 468 232 190 110"; then echo "$i"; fi
  done
}
first=$(gold_dot "$work/before.png")
last=$(gold_dot "$work/after.png")
[ "$first" != "$last" ] || last=$(gold_dot "$work/later.png")
if [ -z "$first" ] || [ -z "$last" ] || [ "$first" = "$last" ]; then
  echo "FAILED: the carousel did not step while the window was idle (dot '$first', then '$last')" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "idle main window: passed"
