#!/usr/bin/env bash
# The Windows launcher against files that another program holds open without delete sharing, as
# a virus scanner or a running game does, under Wine with a real second program (the holder):
# an update waits out a short hold and installs; a hold that outlasts the wait stops the update
# before anything moves, names the file and keeps the download, which the next run installs
# without fetching it again; a held staged launcher stays staged until it is free; an uninstall
# with a held file removes nothing and names it.
#   held_files_test.sh LAUNCHER_EXE HOLDER_EXE DEMO_GAME_EXE CURL_EXE HOST_BUILD
set -euo pipefail
launcher_exe=$1 holder_exe=$2 demo_game_exe=$3 curl_exe=$4 host_build=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_support.sh"

use_host_tools "$host_build" "$curl_exe"

work=$(mktemp -d)
holder=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; wineserver -k 2>/dev/null; stop_devserver; rm -rf "$work"' EXIT
prepare_wine "$work" "$curl_exe"
# Two Windows programs start and end here over and over: one Wine server for the whole test, so
# that no program starts while the server of the last one is shutting down.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
cp "$holder_exe" "$work/file_holder.exe"

"$publish" keygen --out "$work/key.pem" >"$work/public_key.txt"
public_key=$(head -c 64 "$work/public_key.txt")
source=$work/source
mkdir -p "$source"
cp "$demo_game_exe" "$source/Vormi.exe"

# publish VERSION: data.pack of that version, and whatever else is in the source folder.
publish() {
  printf 'Quarnel of Vormi data, version %s\n' "$1" >"$source/data.pack"
  "$publish" release --key "$work/key.pem" --src "$source" --out "$work/server/updates/live" \
    --version "$1" --package "$((100 + $1))" --game Vormi.exe "${@:2}" >/dev/null
}

publish 1
start_devserver "$devserver" "$work/server" "$work/server.log"
game="$work/game"
mkdir -p "$game"
cp "$launcher_exe" "$game/QuarnelLauncher.exe"
write_launcher_json "$game" "$port" "$public_key"

# Requests for the release's files (not its manifest) so far.
file_requests() {
  curl -s "http://127.0.0.1:$port/__stats" |
    python3 -c 'import json,sys; print(sum(n for p,n in json.load(sys.stdin).items() if "/native/" in p))'
}

# hold FILE SECONDS [until-released]: starts the holder on FILE and waits until it holds it.
hold() {
  local file=$1 seconds=$2
  rm -f "$file.held" "$work/release"
  local release=()
  [ "${3:-}" != until-released ] || release=("$(winepath -w "$work/release" 2>/dev/null)")
  wine64 "$work/file_holder.exe" "$(winepath -w "$file" 2>/dev/null)" "$seconds" "${release[@]}" &
  holder=$!
  wait_for_file "$file.held"
}

let_go() {
  touch "$work/release"
  wait "$holder" || fail "the holder failed"
  holder=
}

echo "== first install"
run_launcher "$game" --cli --no-start --lang en
expect_code 0

echo "== a hold of two seconds during the swap is waited out"
publish 2
hold "$game/data.pack" 2
run_launcher "$game" --cli --no-start --lang en
expect_code 0
waits=$(grep -c '^Waiting for data.pack: another program has it open.$' <<<"$output" || true)
[ "$waits" = 1 ] || fail "expected one wait for data.pack, saw $waits: $output"
grep -q '^Update installed.$' <<<"$output" || fail "the update did not finish: $output"
grep -q 'version 2' "$game/data.pack" || fail "data.pack was not updated"
wait "$holder"
holder=

echo "== a hold that outlasts the wait stops the update before anything moves"
publish 3
hold "$game/data.pack" 600 until-released
before=$(file_requests)
run_launcher "$game" --cli --no-start --lang en
expect_code 1
grep -q '^The file data.pack is open in another program' <<<"$errors" ||
  fail "the held file was not named: $errors"
grep -q 'Close' <<<"$errors" || fail "the message does not say what to do: $errors"
grep -q 'version 2' "$game/data.pack" || fail "the old data.pack was not left in place"
[ ! -e "$game/.quarnel_launcher/journal.json" ] || fail "a journal was written"
staged=$(sha256sum "$source/data.pack" | cut -c1-64)
[ -f "$game/.quarnel_launcher/stage/$staged" ] || fail "the verified download was not kept"
fetched=$(($(file_requests) - before))
echo "held for good: $errors"

echo "== once it is let go, the next run installs without downloading again"
let_go
before=$(file_requests)
run_launcher "$game" --cli --no-start --lang en
expect_code 0
grep -q 'version 3' "$game/data.pack" || fail "data.pack was not updated after the hold"
[ "$(file_requests)" = "$before" ] || fail "the download was fetched again"
[ "$fetched" -ge 1 ] || fail "the held run fetched nothing"

echo "== the uninstall with a held file removes nothing and names it"
hold "$game/data.pack" 600 until-released
run_launcher "$game" --uninstall --yes --lang en
expect_code 1
grep -q '^quarnel-launcher: data.pack is open in another program.*Nothing was removed' <<<"$errors" ||
  fail "the uninstall did not name the held file (exit code $code): $errors; output: $output"
[ -f "$game/data.pack" ] && [ -f "$game/Vormi.exe" ] && [ -d "$game/.quarnel_launcher" ] ||
  fail "the uninstall removed files"
let_go

echo "== a staged launcher that is held stays staged, and is put in place once it is free"
next_launcher=$work/next-launcher.exe
{ cat "$launcher_exe"; printf 'v2'; } >"$next_launcher"
cp "$next_launcher" "$source/QuarnelLauncher.exe"
publish 4 --launcher QuarnelLauncher.exe
run_launcher "$game" --cli --no-start --lang en
expect_code 0
cmp -s "$next_launcher" "$game/QuarnelLauncher.new" || fail "no new launcher staged"
hold "$game/QuarnelLauncher.new" 600 until-released
run_launcher "$game" --cli --no-start --lang en
expect_code 0
cmp -s "$launcher_exe" "$game/QuarnelLauncher.exe" || fail "the running launcher was replaced"
[ -f "$game/QuarnelLauncher.new" ] && [ -f "$game/QuarnelLauncher.new.sha256" ] ||
  fail "the staged launcher was not kept"
let_go
hold "$game/QuarnelLauncher.new" 2
run_launcher "$game" --cli --no-start --lang en
expect_code 0
cmp -s "$next_launcher" "$game/QuarnelLauncher.exe" || fail "the new launcher was not put in place"
wait "$holder"
holder=

echo "== after the holds the uninstall goes through"
run_launcher "$game" --uninstall --yes --lang en
expect_code 0
[ ! -e "$game/data.pack" ] || fail "data.pack was not removed"
echo "PASS"
