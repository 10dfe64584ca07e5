#!/usr/bin/env bash
# Opens the built launcher's window on a virtual X server and saves a screenshot of the screen.
#   scripts/window-screenshot.sh LAUNCHER GAME_FOLDER OUT.png [LAUNCHER OPTIONS...]
# The window is found by its title; the screenshot is cut to it. Needs xvfb, xdotool and
# imagemagick (scripts/install-deps.sh installs them).
set -euo pipefail
launcher=$1 folder=$2 out=$3
shift 3

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
launched=
cleanup() {
  [ -n "$launched" ] && kill "$launched" 2>/dev/null
  kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$launcher" --dir "$folder" "$@" &
launched=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --name "Quarnel of Vormi Launcher" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not open" >&2; exit 1; }
sleep "${SCREENSHOT_DELAY:-2}"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "$out: ${WIDTH}x${HEIGHT} at ${X},${Y}"
