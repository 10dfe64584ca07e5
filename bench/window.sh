#!/usr/bin/env bash
# Figures of the windows, from the release build, under a virtual X server:
#   - the time to make the font atlas (before the first frame, and when news bring symbols);
#   - time from the start of the program to its window on screen (which shows only once its
#     first frame is drawn), and whether it was drawn the moment it showed, for five starts of
#     the main window and five of the setup window;
#   - CPU time of the open window over 10 idle seconds (the release installed, nothing running);
#   - CPU time while an update downloads (a 64 MiB file sent at about 8 MB/s);
#   - the launcher's peak memory with the window open (VmHWM).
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
  quarnel-demo-game bench_font_atlas >/dev/null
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
start_devserver "$build/tools/quarnel-devserver" "$work/server" "$work/server.log" \
  --faults "$work/faults.txt"
cp "$build/launcher/quarnel-launcher" "$work/game/QuarnelLauncher.exe"
write_launcher_json "$work/game" "$port" "$(head -c 64 "$work/public_key.txt")"

cat >"$work/measure.sh" <<'MEASURE'
#!/usr/bin/env bash
set -u
work=$1
. "$2"
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# first_frames TITLE LOOK FOLDER [ARGUMENT...]: five starts of the launcher in FOLDER; for each,
# the time to its window on screen and whether the screenshot taken then shows LOOK.
first_frames() {
  local title=$1 look=$2 folder=$3 started shown window drawn
  shift 3
  for run in 1 2 3 4 5; do
    started=$(now_ms)
    (cd "$folder" && HOME=$work/home QUARNEL_NO_WARM=1 exec ./QuarnelLauncher.exe "$@" \
      >/dev/null 2>&1) &
    local pid=$!
    until window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) &&
      [ -n "$window" ]; do
      sleep 0.005
    done
    shown=$(($(now_ms) - started))
    shoot_window "$window" "$work/first.png"
    drawn=no
    # shellcheck disable=SC2086  # the look is one pixel's words
    looks_like "$work/first.png" $look && drawn=yes
    echo "$title, start $run: on screen after $shown ms, drawn when first seen: $drawn"
    kill "$pid"
    wait "$pid" 2>/dev/null
  done
}
mkdir -p "$work/home" "$work/downloads"
cp "$work/game/QuarnelLauncher.exe" "$work/downloads/QuarnelLauncher.exe"
first_frames 'Install Quarnel of Vormi' "$setup_window_drawn" "$work/downloads" --lang en
first_frames 'Quarnel of Vormi Launcher' "${main_window_frame[0]}" "$work/game" --lang en

started=$(now_ms)
QUARNEL_NO_WARM=1 "$work/game/QuarnelLauncher.exe" --lang en >/dev/null 2>&1 &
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
echo "peak memory with the window open: $(awk '/VmHWM/ {printf "%.1f MiB", $2 / 1024}' \
  "/proc/$launcher/status")"
kill "$launcher"
MEASURE
chmod +x "$work/measure.sh"
on_virtual_screen 1400x900 "$work/measure.sh" "$work" \
  "$root/tests/e2e/window_support.sh"
