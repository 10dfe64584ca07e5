#!/usr/bin/env bash
# The Windows launcher's command-line mode under Wine, end to end: it installs a release from the
# Linux update server, starts the Windows demo game with a valid ticket, finds itself up to date,
# stages a new launcher and puts it in place at the next start, repairs a damaged file with
# --verify, and --uninstall removes what it installed and its entries in Wine's registry.
#   launcher_cli_test.sh LAUNCHER_EXE DEMO_GAME_EXE CURL_EXE HOST_BUILD
set -euo pipefail
launcher_exe=$1 demo_game_exe=$2 curl_exe=$3 host_build=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_support.sh"

use_host_tools "$host_build" "$curl_exe"

work=$(mktemp -d)
trap 'stop_devserver; rm -rf "$work"' EXIT
prepare_wine "$work" "$curl_exe"

"$publish" keygen --out "$work/key.pem" >"$work/public_key.txt"
public_key=$(head -c 64 "$work/public_key.txt")

source1=$work/source1
mkdir -p "$source1"
cp "$demo_game_exe" "$source1/Vormi.exe"
printf 'Quarnel of Vormi data\n' >"$source1/core.pack"
# Larger than one piece, so it downloads in verified pieces.
head -c 9437184 /dev/urandom >"$source1/world.pack"
"$publish" release --key "$work/key.pem" --src "$source1" --out "$work/server/updates/live" \
  --version 1 --package 101 --game Vormi.exe >/dev/null
start_devserver "$devserver" "$work/server" "$work/server.log"

game="$work/Jogos de Ação/game"
mkdir -p "$game"
cp "$launcher_exe" "$game/QuarnelLauncher.exe"
cat >"$game/launcher.json" <<CONFIG
{"manifest":"http://127.0.0.1:$port/updates/live/manifest.json",
 "public_key":"$public_key",
 "args":["-demo"]}
CONFIG

echo "== first run: install and start the game"
run_launcher "$game" --cli --lang en
expect_code 0
expect_output "Looking for updates...
Checking the game files...
Downloading the update...
Installing the files...
Update installed.
Starting the game..."
for file in Vormi.exe core.pack world.pack; do
  cmp "$source1/$file" "$game/$file" || fail "$file was not installed as published"
done
wait_for_file "$game/demo-game-report.txt"
grep -q '^ticket: valid package=101' "$game/demo-game-report.txt" ||
  fail "the game did not get a valid ticket: $(cat "$game/demo-game-report.txt")"
grep -q -- '-demo' "$game/demo-game-report.txt" || fail "the game did not get its arguments"

echo "== second run, the folder named by --dir: up to date"
run_launcher "$game" --cli --no-start --lang en --dir "$(winepath -w "$game" 2>/dev/null)"
expect_code 0
expect_output "Looking for updates...
Checking the game files...
The game is up to date."

echo "== a release with a new launcher: staged, then put in place at the next start"
source2=$work/source2
cp -r "$source1" "$source2"
next_launcher=$work/next-launcher.exe
{ cat "$launcher_exe"; printf 'v2'; } >"$next_launcher"
cp "$next_launcher" "$source2/QuarnelLauncher.exe"
"$publish" release --key "$work/key.pem" --src "$source2" --out "$work/server/updates/live" \
  --version 2 --package 102 --game Vormi.exe --launcher QuarnelLauncher.exe >/dev/null
run_launcher "$game" --cli --no-start --lang en
expect_code 0
grep -q 'A new launcher version is ready.' <<<"$output" || fail "no new launcher staged: $output"
cmp "$next_launcher" "$game/QuarnelLauncher.new" || fail "the staged launcher differs"
run_launcher "$game" --cli --no-start --lang en
expect_code 0
cmp "$next_launcher" "$game/QuarnelLauncher.exe" || fail "the new launcher was not put in place"
# The run was handed over to the new program, whose lines reach the caller's streams.
expect_output "Looking for updates...
Checking the game files...
The game is up to date."
[ ! -e "$game/QuarnelLauncher.new" ] || fail "QuarnelLauncher.new was left behind"

echo "== --verify repairs a damaged file of the same size and time"
printf 'Quarnel of Vormi dat@\n' >"$work/damaged"
touch -r "$game/core.pack" "$work/damaged"
cp -p "$work/damaged" "$game/core.pack"
run_launcher "$game" --cli --no-start --lang en --verify
expect_code 0
cmp "$source2/core.pack" "$game/core.pack" || fail "--verify did not repair core.pack"

echo "== --uninstall removes what was installed and the registry entries"
printf 'my own notes\n' >"$game/notes.txt"
wine_path=$(winepath -w "$game" 2>/dev/null)
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuarnelOfVormi'
wine reg add "$uninstall_key" /v InstallLocation /t REG_SZ /d "$wine_path" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\QuarnelOfVormi' /v InstallPath /t REG_SZ /d "$wine_path" /f \
  >/dev/null 2>&1
wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the test could not write the registry"
run_launcher "$game" --uninstall --yes --lang en
expect_code 0
for file in Vormi.exe core.pack world.pack launcher.json .quarnel_launcher; do
  [ ! -e "$game/$file" ] || fail "--uninstall left $file"
done
[ -f "$game/notes.txt" ] || fail "--uninstall removed the player's own file"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry is still there"
! wine reg query 'HKCU\Software\QuarnelOfVormi' >/dev/null 2>&1 ||
  fail "the product key is still there"
# The running program is removed by a command that waits for it to end.
for _ in $(seq 100); do
  [ -e "$game/QuarnelLauncher.exe" ] || break
  sleep 0.2
done
[ ! -e "$game/QuarnelLauncher.exe" ] || fail "the launcher program was not removed"
echo "PASS"
