#!/usr/bin/env bash
# The launcher's downloads beside curl, openssl and aria2c, against nginx on loopback; every
# figure is the median of RUNS runs (3 unless set), wall seconds and CPU seconds (user + system,
# children included):
#   1. first install of a 1 GiB file in 8 MiB pieces, against `aria2c -x4` and against
#      `curl -o` followed by `openssl dgst -sha256`, with the launcher's peak memory;
#   2. update of that file with one byte changed, with the requests nginx had for it, until the
#      process ends and until the game it starts has started;
#   3. first install of 4096 files of 16 KiB, against `aria2c -j4` from an input list;
#   4. the no-op check of those 4096 files against a plain stat;
#   5. first install of a 1 GiB file from the project's update server at 16 MiB/s per
#      connection, as is and with its first range request stalled.
# Installs nginx and aria2 when missing. Needs about 6 GiB of free disk in the temporary folder.
# The machine is shared: run it under the CPU lock, e.g. flock /tmp/quarnel-cpu.lock bench/speed.sh
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-3}
missing=()
command -v nginx >/dev/null || missing+=(nginx)
command -v aria2c >/dev/null || missing+=(aria2)
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF \
  -DQUARNEL_BENCH=ON >/dev/null
cmake --build "$build" --target bench_noop_check quarnel-launcher quarnel-publish \
  quarnel-demo-game quarnel-devserver >/dev/null
. scripts/lib/devserver.sh

work=$(mktemp -d)
chmod 755 "$work"  # nginx workers read the release as another user
cleanup() {
  [ -f "$work/nginx/nginx.pid" ] && kill "$(cat "$work/nginx/nginx.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap 'cleanup; stop_devserver' EXIT

# ---- nginx on a free loopback port, serving $work/server
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
mkdir -p "$work/nginx" "$work/server"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log $work/nginx/access.log;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  sendfile on;
  default_type application/octet-stream;
  server { listen 127.0.0.1:$port; root $work/server; }
}
CONF
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" 2>/dev/null
base="http://127.0.0.1:$port"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Runs a command RUNS times after `prepare`; prints "median wall  median cpu  median peak MiB".
measure() {
  local prepare=$1
  shift
  : >"$work/times"
  for _ in $(seq "$runs"); do
    $prepare
    sync
    /usr/bin/time -f '%e %U %S %M' -o "$work/one" "$@" >/dev/null 2>"$work/stderr" ||
      { cat "$work/stderr"; exit 1; }
    cat "$work/one" >>"$work/times"
  done
  local wall cpu peak
  wall=$(awk '{ print $1 }' "$work/times" | median)
  cpu=$(awk '{ print $2 + $3 }' "$work/times" | median)
  peak=$(awk '{ print $4 / 1024 }' "$work/times" | median)
  printf '%6.2f s wall  %6.2f s cpu  %6.1f MiB peak   (walls: %s)\n' "$wall" "$cpu" "$peak" \
    "$(awk '{ printf "%s ", $1 }' "$work/times")"
}
nothing() { :; }

publish() {  # publish SRC VERSION CHANNEL
  "$build/tools/quarnel-publish" release --key "$work/key.pem" --src "$1" \
    --out "$work/server/updates/$3" --version "$2" --package "$2" --game Vormi.exe \
    --chunk 8388608 >/dev/null
}
game_folder() {  # game_folder DIR CHANNEL
  rm -rf "$1"
  mkdir -p "$1"
  cp "$build/launcher/quarnel-launcher" "$1/QuarnelLauncher.exe"
  printf '{"manifest":"%s/updates/%s/manifest.json","public_key":"%s"}' "$base" "$2" \
    "$(head -c 64 "$work/public_key.txt")" >"$1/launcher.json"
}
"$build/tools/quarnel-publish" keygen --out "$work/key.pem" >"$work/public_key.txt"

echo "== 1. First install of a 1 GiB file in 8 MiB pieces ($runs runs each, medians)"
mkdir -p "$work/big"
head -c 1073741824 /dev/urandom >"$work/big/big.pack"
cp "$build/tools/quarnel-demo-game" "$work/big/Vormi.exe"
publish "$work/big" 1 big
sha=$(sha256sum "$work/big/big.pack" | cut -c1-64)
url="$base/updates/big/native/${sha:0:2}/$sha"
fresh_out() { rm -rf "$work/out"; mkdir -p "$work/out"; }
printf 'curl -o + openssl dgst   '
measure fresh_out sh -c "curl -sf -o '$work/out/f' '$url' && openssl dgst -sha256 '$work/out/f'"
printf 'aria2c -x4 -k8M          '
measure fresh_out aria2c -q -x4 -s4 -k8M --file-allocation=none -d "$work/out" -o f "$url"
rm -rf "$work/out"
fresh_game() { game_folder "$work/game" big; }
printf 'launcher                 '
measure fresh_game "$work/game/QuarnelLauncher.exe" --cli --no-start --lang en
cp -a "$work/game" "$work/game-v1"
printf 'openssl dgst (one hash)  '
measure nothing openssl dgst -sha256 "$work/game-v1/big.pack"

echo "== 2. Update of that file with one byte changed"
cp "$work/big/big.pack" "$work/big2.pack"
printf '\x5a' | dd of="$work/big2.pack" bs=1 seek=536870912 conv=notrunc status=none
mv "$work/big2.pack" "$work/big/big.pack"
publish "$work/big" 2 big
sha2=$(sha256sum "$work/big/big.pack" | cut -c1-64)
back_to_v1() {
  rm -rf "$work/game"
  cp -a "$work/game-v1" "$work/game"
  : >"$work/nginx/access.log"
}
printf 'launcher update          '
measure back_to_v1 "$work/game/QuarnelLauncher.exe" --cli --no-start --lang en
echo "requests for the new file in the last run: $(grep -c "$sha2" "$work/nginx/access.log" || true)"
# The player's path ends when the game starts; what the launcher does after that (the previous
# file's deletion may hold the process's end) is off it. The demo game writes its report first.
: >"$work/times"
for _ in $(seq "$runs"); do
  back_to_v1
  sync
  started=$(date +%s%N)
  "$work/game/QuarnelLauncher.exe" --cli --lang en >/dev/null 2>&1 &
  until [ -f "$work/game/demo-game-report.txt" ]; do sleep 0.002; done
  echo "$((($(date +%s%N) - started) / 1000000))" >>"$work/times"
  wait $!
done
printf 'launcher update, until the game has started: %6.2f s wall   (walls: %s)\n' \
  "$(median <"$work/times" | awk '{ print $1 / 1000 }')" \
  "$(awk '{ printf "%.2f ", $1 / 1000 }' "$work/times")"
rm -rf "$work/game" "$work/game-v1" "$work/big"

echo "== 3. First install of 4095 files of 16 KiB and the game (the Unity client's tree)"
mkdir -p "$work/tree/Data"
for d in $(seq -w 0 15); do
  mkdir -p "$work/tree/Data/d$d"
  for i in $(seq -w 0 255); do head -c 16384 /dev/urandom >"$work/tree/Data/d$d/f$i.bin"; done
done
rm "$work/tree/Data/d15/f255.bin"  # the tree holds at most 4096 files, the game program included
cp "$build/tools/quarnel-demo-game" "$work/tree/Vormi.exe"
"$build/tools/quarnel-publish" release --key "$work/key.pem" --src "$work/tree" \
  --out "$work/server/updates/unity" --version 1 --package 1 --game Vormi.exe --layout tree \
  >/dev/null
: >"$work/aria2-list"
(cd "$work/tree" && find Data -type f) | while read -r f; do
  s=$(sha256sum "$work/tree/$f" | cut -c1-64)
  printf '%s\n  out=%s\n' "$base/updates/unity/native/${s:0:2}/$s" "$f" >>"$work/aria2-list"
done
printf 'aria2c -j4 -i list       '
measure fresh_out aria2c -q -j4 --file-allocation=none -d "$work/out" -i "$work/aria2-list"
rm -rf "$work/out"
fresh_tree() { game_folder "$work/game" live; }
printf 'launcher                 '
measure fresh_tree "$work/game/QuarnelLauncher.exe" --cli --no-start --client unity --lang en

echo "== 4. No-op check of 4096 files"
printf 'launcher up-to-date run  '
measure nothing "$work/game/QuarnelLauncher.exe" --cli --no-start --client unity --lang en
"$build/bench/bench_noop_check"

echo "== 5. First install of a 1 GiB file at 16 MiB/s per connection, with one range stalled"
# The stall outlasts the run: without a second request for the piece, curl's own limit would end
# the stalled transfer after 30 s.
rm -rf "$work/server/updates/big"
mkdir -p "$work/big"
head -c 1073741824 /dev/urandom >"$work/big/big.pack"
cp "$build/tools/quarnel-demo-game" "$work/big/Vormi.exe"
publish "$work/big" 1 big
sha=$(sha256sum "$work/big/big.pack" | cut -c1-64)
rm -rf "$work/big"
nginx_base=$base
for fault in "" "stall 120000 first 1"; do
  echo "/updates/big/native/${sha:0:2}/$sha $fault" | sed '/ $/d' >"$work/faults"
  # Each run stalls anew: the fault counts requests from the server's start.
  restart_server() {
    stop_devserver
    start_devserver "$build/tools/quarnel-devserver" "$work/server" "$work/devserver.log" \
      --rate 16777216 --faults "$work/faults"
    base="http://127.0.0.1:$port"
    game_folder "$work/game" big
  }
  printf '%-25s' "launcher${fault:+, stalled}"
  measure restart_server "$work/game/QuarnelLauncher.exe" --cli --no-start --lang en
done
base=$nginx_base
