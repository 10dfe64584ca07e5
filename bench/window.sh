#!/usr/bin/env bash
# Figures of the windows, from the release build, under a virtual X server:
#   - the time to make the font atlas (before the first frame, and when news bring symbols);
#   - time from the start of the program to its window on screen (which shows only once its
#     first frame is drawn), the CPU time spent until then, and whether it was drawn the moment it
#     showed: once each for the setup and the main window with no font cache, then seven rounds
#     of a plain SDL2 + OpenGL program (the floor: a hidden window cleared and shown), the setup
#     window and the main window, started in turn; the medians and their ratios to the floor;
#   - CPU time of the open window over 10 idle seconds (the release installed, nothing running);
#   - CPU time while an update downloads (a 64 MiB file sent at about 8 MB/s);
#   - the launcher's peak memory with the window open and news in symbols, emoji and other
#     scripts shown (VmHWM).
# Usage: bench/window.sh [--loaded]   (builds build-release first; needs what
# scripts/install-deps.sh installs). --loaded keeps every core busy with a spinning loop meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh >/dev/null

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF \
  -DQUARNEL_BENCH=ON >/dev/null
cmake --build "$build" --target quarnel-launcher quarnel-publish quarnel-devserver \
  quarnel-demo-game bench_font_atlas bench_plain_window >/dev/null
"$build/bench/bench_font_atlas"

. tests/e2e/window_support.sh
use_work_folder
if [ "${1:-}" = --loaded ]; then
  spinners=()
  for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    spinners+=($!)
  done
  trap 'kill "${spinners[@]}"' EXIT
  echo "every core kept busy by a spinning loop"
fi

"$build/tools/quarnel-publish" keygen --out "$work/key.pem" >"$work/public_key.txt"
mkdir -p "$work/source" "$work/server/updates" "$work/game"
cp "$build/tools/quarnel-demo-game" "$work/source/Vormi.exe"
head -c 67108864 /dev/urandom >"$work/source/world.pack"
"$build/tools/quarnel-publish" release --key "$work/key.pem" --src "$work/source" \
  --out "$work/server/updates/live" --version 1 --package 1 --game Vormi.exe >/dev/null
sha=$(sha256sum "$work/source/world.pack" | cut -c 1-64)
# Four pieces at a time, each at about 2 MB/s: the download lasts several seconds.
echo "/updates/live/native/${sha:0:2}/$sha trickle 2000000" >"$work/faults.txt"
today=$(date -u +%F)
# News whose characters the launcher's faces lack, so the fonts grow once they arrive.
cat >"$work/server/vormi_launcher_feed.php" <<FEED
{"format":1,
 "en":{"news":[{"title":"Festa de S\u00e3o Jo\u00e3o \u2605\u2192\u2714 \ud83c\udf89","date":"$today",
                "tag":"event","text":"\u0141\u00f3d\u017a \u03a9\u0416 \u65b0\u3057\u3044\u30a2\ud55c \u2694\u2665"},
               {"title":"Patch notes","date":"$today","tag":"update","text":"Fixes. \ud83d\ude00"}],
       "changelog":[{"title":"Build 1","build":"1","date":"$today","lines":["First release"]}]}}
FEED
start_devserver "$build/tools/quarnel-devserver" "$work/server" "$work/server.log" \
  --faults "$work/faults.txt"
cp "$build/launcher/quarnel-launcher" "$work/game/QuarnelLauncher.exe"
cp "$build/bench/bench_plain_window" "$work/plain_window"
write_launcher_json "$work/game" "$port" "$(head -c 64 "$work/public_key.txt")"

cat >"$work/measure.sh" <<'MEASURE'
#!/usr/bin/env bash
set -u
work=$1
. "$2"
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# one_start TITLE LOOK FOLDER PROGRAM [ARGUMENT...]: starts PROGRAM in FOLDER and waits for its
# window; prints the milliseconds until it was on screen, the CPU milliseconds the program had
# spent by then, and whether the screenshot taken then shows LOOK.
one_start() {
  local title=$1 look=$2 folder=$3 program=$4 started shown cpu window drawn=no
  shift 4
  started=$(now_ms)
  (cd "$folder" && HOME=$work/home QUARNEL_NO_WARM=1 exec env -u XDG_CACHE_HOME "$program" "$@" \
    >/dev/null 2>&1) &
  local pid=$!
  until window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) &&
    [ -n "$window" ]; do
    sleep 0.005
  done
  shown=$(($(now_ms) - started))
  cpu=$(($(cpu_ticks "$pid") * 1000 / ticks))
  shoot_window "$window" "$work/first.png"
  # shellcheck disable=SC2086  # the look is one pixel's words
  looks_like "$work/first.png" $look && drawn=yes
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "$shown $cpu $drawn"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

mkdir -p "$work/home" "$work/downloads"
cp "$work/game/QuarnelLauncher.exe" "$work/downloads/QuarnelLauncher.exe"
setup=(setup 'Install Quarnel of Vormi' "$setup_window_drawn" "$work/downloads"
  "$work/downloads/QuarnelLauncher.exe" --lang en)
main=(main 'Quarnel of Vormi Launcher' "${main_window_frame[0]}" "$work/game"
  "$work/game/QuarnelLauncher.exe" --lang en)
plain=(plain 'Plain window' '640 400 14 11 10' "$work" "$work/plain_window" 'Plain window')
# report KIND LABEL: prints one_start's figures under the label and keeps them for the medians.
report() {
  read -r shown cpu drawn
  echo "$2: on screen after $shown ms, $cpu ms of CPU by then, drawn when first seen: $drawn"
  echo "$1 $shown $cpu" >>"$work/starts.txt"
}
rm -rf "$work/home/.cache"
one_start "${setup[@]:1}" | report cold "setup window, no font cache"
rm -rf "$work/home/.cache"
one_start "${main[@]:1}" | report cold "main window, no font cache"
for round in 1 2 3 4 5 6 7; do
  for kind in plain setup main; do
    declare -n start="$kind"
    one_start "${start[@]:1}" | report "$kind" "$kind window, round $round"
  done
done
for kind in plain setup main; do
  shown=$(awk -v k=$kind '$1 == k { print $2 }' "$work/starts.txt" | median)
  cpu=$(awk -v k=$kind '$1 == k { print $3 }' "$work/starts.txt" | median)
  declare "shown_$kind=$shown" "cpu_$kind=$cpu"
  echo "median $kind window: on screen after $shown ms, $cpu ms of CPU by then"
done
for kind in setup main; do
  declare -n shown="shown_$kind" cpu="cpu_$kind"
  echo "$kind window against the plain one: $(awk -v a="$shown" -v b="$shown_plain" \
    'BEGIN { printf "%.2f", a / b }') times its time to the screen, $(awk -v a="$cpu" \
    -v b="$cpu_plain" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }') times its CPU"
done

started=$(now_ms)
HOME=$work/home QUARNEL_NO_WARM=1 "$work/game/QuarnelLauncher.exe" --lang en >/dev/null 2>&1 &
launcher=$!
until xdotool search --onlyvisible --name '^Quarnel of Vormi Launcher$' >/dev/null 2>&1; do
  sleep 0.005
done
echo "window on screen after: $(($(now_ms) - started)) ms"

sleep 1
busy_from=$(cpu_ticks "$launcher")
sleep 5
busy_to=$(cpu_ticks "$launcher")
echo "CPU while an update downloads (5 s): $(awk -v t=$((busy_to - busy_from)) -v h="$ticks" \
  'BEGIN { printf "%.1f%% of one core", 100 * t / h / 5 }')"

until [ -f "$work/game/.quarnel_launcher/state.json" ]; do sleep 0.2; done
sleep 2
idle_from=$(cpu_ticks "$launcher")
sleep 10
idle_to=$(cpu_ticks "$launcher")
echo "CPU of the idle window (10 s): $(awk -v t=$((idle_to - idle_from)) -v h="$ticks" \
  'BEGIN { printf "%.2f%% of one core (%d ticks of 1/%d s)", 100 * t / h / 10, t, h }')"
echo "peak memory with the window open and news shown: $(awk '/VmHWM/ {printf "%.1f MiB", $2 / 1024}' \
  "/proc/$launcher/status")"
kill "$launcher"
wait "$launcher" 2>/dev/null

# peak_with_news LABEL: the main window's peak memory once its news are shown.
peak_with_news() {
  (cd "$work/game" && HOME=$work/home QUARNEL_NO_WARM=1 exec env -u XDG_CACHE_HOME \
    ./QuarnelLauncher.exe --lang en >/dev/null 2>&1) &
  local pid=$!
  until xdotool search --onlyvisible --name '^Quarnel of Vormi Launcher$' >/dev/null 2>&1; do
    sleep 0.05
  done
  sleep 3
  echo "peak memory with news shown, $1: $(awk '/VmHWM/ {printf "%.1f MiB", $2 / 1024}' \
    "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null
}
rm -rf "$work/home/.cache"
peak_with_news "fonts baked anew"
peak_with_news "fonts from the cache"
MEASURE
chmod +x "$work/measure.sh"
on_virtual_screen 1400x900 "$work/measure.sh" "$work" \
  "$root/tests/e2e/window_support.sh"
