#!/usr/bin/env bash
# The demo: installs what is missing, builds, publishes a demo release of the game (and a Unity
# release and a news feed) with a key of its own, serves it on 127.0.0.1 and runs the launcher
# in a demo game folder: its window when a display is present, the command-line mode otherwise.
# Run it again to see an up-to-date second run. With --windows first, the Windows launcher and
# demo game (cross-built into build-windows/) run under Wine instead, in demo-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

windows=
if [ "${1:-}" = "--windows" ]; then
  windows=1
  shift
fi
scripts/install-deps.sh ${windows:+--windows}

build=build-release
echo "== build ($build)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF >/dev/null
cmake --build "$build" --target quarnel-launcher quarnel-publish quarnel-devserver quarnel-demo-game

demo=$repo/demo
game_exe=$build/tools/quarnel-demo-game
launcher_exe=$build/launcher/quarnel-launcher
run=()
if [ -n "$windows" ]; then
  echo "== build the Windows programs (build-windows)"
  scripts/build-windows.sh --target quarnel-launcher quarnel-demo-game
  demo=$repo/demo-windows
  game_exe=build-windows/tools/quarnel-demo-game.exe
  launcher_exe=build-windows/launcher/QuarnelLauncher.exe
  export WINEPREFIX=${WINEPREFIX:-$demo/wineprefix}
  run=(scripts/wine-run.sh)
fi
publish=$repo/$build/tools/quarnel-publish
mkdir -p "$demo/server/updates" "$demo/game"

# A signing key of the demo's own, made once and kept for later runs.
if [ ! -f "$demo/key.pem" ]; then
  "$publish" keygen --out "$demo/key.pem" >"$demo/public_key.txt"
fi
public_key=$(head -c 64 "$demo/public_key.txt")

echo "== publish the demo releases"
main_src=$demo/source/main
rm -rf "$demo/source"
mkdir -p "$main_src" "$demo/source/unity/Data/Levels"
cp "$game_exe" "$main_src/Vormi.exe"
printf 'Quarnel of Vormi demo data\n' >"$main_src/core.pack"
printf 'settings=demo\n' >"$main_src/config.dll"
# A large file, the same bytes on every run, split into 8 MiB pieces by the publisher.
# (head reads from a process substitution: `yes | head` would fail under pipefail once head
# closes the pipe and yes dies of SIGPIPE.)
head -c 20983895 < <(yes 'Quarnel of Vormi world data, the same bytes on every run.') \
  >"$main_src/world.pack"
"$publish" release --key "$demo/key.pem" --src "$main_src" --out "$demo/server/updates/live" \
  --version 1 --package 101 --game Vormi.exe

cp "$game_exe" "$demo/source/unity/VormiUnity.exe"
printf 'unity level\n' >"$demo/source/unity/Data/Levels/level 1.bin"
"$publish" release --key "$demo/key.pem" --src "$demo/source/unity" \
  --out "$demo/server/updates/unity" --version 1 --package 201 --game VormiUnity.exe --layout tree

today=$(date -u +%F)
cat >"$demo/server/vormi_launcher_feed.php" <<FEED
{"format":1,
 "en":{"news":[{"title":"Welcome to the demo","date":"$today","tag":"news",
                "text":"This release was published and signed on this machine a moment ago."}],
       "changelog":[{"title":"Build 101","build":"101","date":"$today","lines":["First demo release"]}]},
 "pt-BR":{"news":[{"title":"Bem-vindo ao demo","date":"$today","tag":"news",
                   "text":"Esta versão foi publicada e assinada nesta máquina agora há pouco."}],
          "changelog":[{"title":"Build 101","build":"101","date":"$today","lines":["Primeira versão demo"]}]}}
FEED

echo "== serve"
. scripts/lib/devserver.sh
trap stop_devserver EXIT
start_devserver "$build/tools/quarnel-devserver" "$demo/server" "$demo/server.log"
echo "update server on http://127.0.0.1:$port"

echo "== install the launcher into $demo/game"
cp "$launcher_exe" "$demo/game/QuarnelLauncher.exe"
write_launcher_json "$demo/game" "$port" "$public_key" '"args":["-demo"]'

rm -f "$demo/game/demo-game-report.txt"
status=0
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The window: it updates at once; press Play to start the demo game, close it to end the demo.
  echo "== open the launcher's window"
  "${run[@]}" "$demo/game/QuarnelLauncher.exe" "$@" || status=$?
else
  echo "== run the launcher (no display: the command-line mode)"
  "${run[@]}" "$demo/game/QuarnelLauncher.exe" --cli "$@" || status=$?
fi
echo "launcher exit code: $status"
for _ in $(seq 50); do
  [ -s "$demo/game/demo-game-report.txt" ] && break
  sleep 0.1
done
if [ -s "$demo/game/demo-game-report.txt" ]; then
  echo "== what the demo game received"
  cat "$demo/game/demo-game-report.txt"
fi
exit "$status"
