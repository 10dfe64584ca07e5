#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and prints their figures:
#   1. sha256_file against `openssl dgst -sha256` on the same 1 GiB file;
#   2. the launcher downloading a 1 GiB file in 8 MiB pieces from quarnel-devserver against one
#      `curl -o` of the same file, with the launcher's peak memory;
#   3. the no-op check of a 4096-file tree against a plain stat of the same files.
# Needs about 4 GiB of free disk in the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF \
  -DQUARNEL_BENCH=ON >/dev/null
cmake --build "$build" --target bench_sha256 bench_noop_check quarnel-launcher quarnel-publish \
  quarnel-devserver quarnel-demo-game >/dev/null

work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

seconds() { date +%s.%N; }
rate() { awk -v bytes="$1" -v s="$2" 'BEGIN { printf "%.1f MB/s", bytes / s / 1e6 }'; }

echo "== 1. SHA-256 of a 1 GiB file"
mkdir -p "$work/src"
head -c 1073741824 /dev/urandom >"$work/src/big.pack"
size=$(stat -c %s "$work/src/big.pack")
cat "$work/src/big.pack" >/dev/null  # into the page cache
best=
for _ in 1 2 3; do
  start=$(seconds)
  openssl dgst -sha256 "$work/src/big.pack" >/dev/null
  took=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')
  best=$(awk -v a="${best:-1e9}" -v b="$took" 'BEGIN { print (b < a) ? b : a }')
done
echo "openssl dgst -sha256  ${best} s  $(rate "$size" "$best")"
"$build/bench/bench_sha256" "$work/src/big.pack" 3

echo "== 2. Download of the 1 GiB file in 8 MiB pieces"
cp "$build/tools/quarnel-demo-game" "$work/src/Vormi.exe"
"$build/tools/quarnel-publish" keygen --out "$work/key.pem" >"$work/public_key.txt"
"$build/tools/quarnel-publish" release --key "$work/key.pem" --src "$work/src" \
  --out "$work/server/updates/live" --version 1 --package 1 --game Vormi.exe --chunk 8388608 \
  >/dev/null
"$build/tools/quarnel-devserver" --root "$work/server" >"$work/port.txt" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/port.txt" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/port.txt")
sha=$("$build/bench/bench_sha256" "$work/src/big.pack" 1 | awk '{ print $2 }')
url="http://127.0.0.1:$port/updates/live/native/${sha:0:2}/$sha"

start=$(seconds)
curl --silent --fail -o "$work/curl-copy" "$url"
took=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')
echo "curl -o               ${took} s  $(rate "$size" "$took")"
rm -f "$work/curl-copy"

# The same transfer as 8 MiB ranges, four at a time, with curl alone: what the piece requests
# themselves cost on this machine, before any verification.
start=$(seconds)
seq 0 $(( (size + 8388607) / 8388608 - 1 )) | xargs -P 4 -I{} sh -c \
  'curl --silent --fail -r $(({} * 8388608))-$(({} * 8388608 + 8388607)) -o "$0/piece{}" "$1"' \
  "$work" "$url"
took=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')
echo "curl -r, 4 at a time  ${took} s  $(rate "$size" "$took")"
rm -f "$work"/piece*

mkdir -p "$work/game"
cp "$build/launcher/quarnel-launcher" "$work/game/QuarnelLauncher.exe"
printf '{"manifest":"http://127.0.0.1:%s/updates/live/manifest.json","public_key":"%s"}' \
  "$port" "$(head -c 64 "$work/public_key.txt")" >"$work/game/launcher.json"
start=$(seconds)
/usr/bin/time -f '%M' -o "$work/peak.txt" "$work/game/QuarnelLauncher.exe" --cli --no-start \
  --lang en >/dev/null
took=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')
echo "launcher (pieces)     ${took} s  $(rate "$size" "$took")  (whole run: manifest, plan," \
  "download, assembly, verify, install)  peak memory $(awk '{ printf "%.1f MiB", $1 / 1024 }' \
  "$work/peak.txt")"

echo "== 3. No-op check of an installed tree"
"$build/bench/bench_noop_check"
