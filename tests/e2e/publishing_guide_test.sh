#!/usr/bin/env bash
# Follows docs/publishing.md as a studio would: runs its "sh" blocks in order in one shell, with
# the guide's server address pointed at a local quarnel-devserver, and after the chapters that
# publish, installs or updates a player's game with the built launcher and compares every file.
#
#   publishing_guide_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
guide=$source_dir/docs/publishing.md
guide_origin=https://downloads.starfall.example

. "$source_dir/scripts/lib/devserver.sh"
use_work_folder

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

export PATH="$build/tools:$PATH"
launcher=$build/launcher/quarnel-launcher
studio=$work/starfall
player=$work/player
mkdir -p "$studio/site" "$player"

# The studio's builds: release 1, release 2 (one file changed, one dropped, one added, the large
# file changed in its last piece only), release 3 (staged before it goes live), a Unity client
# and its next release (staged too), and a news picture.
mkdir -p "$studio/build/1" "$studio/build/2" "$studio/build/3" "$studio/build/unity-1/Data/Sector 1" \
  "$studio/pictures"
printf 'Starfall program, build 1\n' >"$studio/build/1/Starfall.exe"
printf 'engine\n' >"$studio/build/1/engine.dll"
printf 'intro movie\n' >"$studio/build/1/intro.pack"
head -c 9437200 < <(yes 'Starfall galaxy map.') >"$studio/build/1/galaxy.pack"
printf 'Starfall program, build 2\n' >"$studio/build/2/Starfall.exe"
cp "$studio/build/1/engine.dll" "$studio/build/2/"
printf 'northern sector\n' >"$studio/build/2/north.pack"
{ cat "$studio/build/1/galaxy.pack"; printf 'more'; } >"$studio/build/2/galaxy.pack"
cp "$studio/build/2/"* "$studio/build/3/"
printf 'Starfall program, build 3\n' >"$studio/build/3/Starfall.exe"
printf 'Starfall Unity program\n' >"$studio/build/unity-1/StarfallUnity.exe"
printf 'sector map\n' >"$studio/build/unity-1/Data/Sector 1/map.bin"
cp -r "$studio/build/unity-1" "$studio/build/unity-2"
printf 'sector map, second edition\n' >"$studio/build/unity-2/Data/Sector 1/map.bin"
cp "$source_dir/resources/art/news_update.jpg" "$studio/pictures/1-1.jpg"

start_devserver quarnel-devserver "$studio/site" "$work/server.log" ||
  fail "the update server did not start"
origin=http://127.0.0.1:$port

# The same files in both folders, byte for byte (the player's data folder aside).
same_files() {
  local expected=$1 actual=$2 file
  (cd "$expected" && find . -type f | sort) >"$work/expected.list"
  (cd "$actual" && find . -path ./.quarnel_launcher -prune -o -path ./unity -prune -o \
    -name launcher.json -o -type f -print | sort) >"$work/actual.list"
  diff "$work/expected.list" "$work/actual.list" >&2 || fail "$actual does not hold the files of $expected"
  while read -r file; do
    cmp -s "$expected/$file" "$actual/$file" || fail "$actual/$file differs from $expected/$file"
  done <"$work/expected.list"
}

play() {
  local client=$1 folder=${2:-$player} status=0
  "$launcher" --cli --no-start --lang en --dir "$folder" --client "$client" \
    >"$work/launcher.out" 2>"$work/launcher.err" || status=$?
  [ "$status" -eq 0 ] || fail "the launcher exited with $status: $(cat "$work/launcher.out" "$work/launcher.err")"
}

installed_version() {
  grep -o '"version":[0-9]*' "$1/.quarnel_launcher/state.json" | cut -d: -f2
}

# What a player gets after each chapter that publishes; $1 is the chapter number and its dot.
after_chapter() {
  case "$1" in
    2.)
      cp "$studio/launcher.json" "$player/launcher.json"
      grep -q "\"manifest\": \"$origin/updates/live/manifest.json\"" "$player/launcher.json" ||
        fail "launcher.json does not name the server: $(cat "$player/launcher.json")"
      ;;
    4.)
      play main
      same_files "$studio/build/1" "$player"
      [ "$(installed_version "$player")" = 1 ] || fail "version 1 is not installed"
      ;;
    6.)
      play main
      same_files "$studio/build/2" "$player"
      [ "$(installed_version "$player")" = 2 ] || fail "version 2 is not installed"
      ;;
    7.)
      play main
      same_files "$studio/build/1" "$player"
      [ "$(installed_version "$player")" = 3 ] || fail "version 3 is not installed"
      ;;
    8.)
      # The player's launcher.json still names the old key: the launcher follows the handover,
      # installs the release signed by the new key and trusts only that key from then on.
      if grep -q "\"public_key\": \"$PUBLIC_KEY\"" "$player/launcher.json"; then
        fail "the player's launcher.json already holds the new key"
      fi
      play main
      same_files "$studio/build/1" "$player"
      [ "$(installed_version "$player")" = 4 ] || fail "version 4 is not installed"
      grep -q "\"key\":\"$PUBLIC_KEY\"" "$player/.quarnel_launcher/trusted_key.json" ||
        fail "the installation does not trust the new key"
      ;;
    9.)
      curl -sf "$origin/vormi_launcher_feed.php" | grep -q '"format": 1' ||
        fail "the feed is not served"
      curl -sf "$origin/news/1-1.jpg" | cmp -s - "$studio/pictures/1-1.jpg" ||
        fail "the feed's picture is not served"
      ;;
    10.)
      play unity
      same_files "$studio/build/unity-1" "$player/unity"
      ;;
    11.)
      # The guide's setup template passes the check the launcher's build makes of it.
      quarnel-setup-config-check "$studio/setup-launcher.json" "$origin" "$PUBLIC_KEY" \
        >"$work/setup-config.txt" || fail "the guide's setup template is refused"
      grep -qF '\"game\": \"Starfall.exe\"' "$work/setup-config.txt" ||
        fail "the setup template lost its game: $(cat "$work/setup-config.txt")"
      ;;
    12.)
      # A tester installed both clients from staging; the player got the same releases once they
      # were promoted.
      mkdir -p "$work/tester"
      cp "$studio/launcher-staging.json" "$work/tester/launcher.json"
      play main "$work/tester"
      same_files "$studio/build/3" "$work/tester"
      play unity "$work/tester"
      same_files "$studio/build/unity-2" "$work/tester/unity"
      play main
      same_files "$studio/build/3" "$player"
      [ "$(installed_version "$player")" = 5 ] || fail "version 5 is not installed"
      play unity
      same_files "$studio/build/unity-2" "$player/unity"
      ;;
  esac
}

# The guide's sh blocks become one script; "after_chapter N." closes chapter N.
steps=$work/guide-steps.sh
awk '
  /^## / { if (chapter != "") print "after_chapter " chapter; chapter = $2; next }
  /^```sh$/ { in_block = 1; blocks++; next }
  /^```/ { in_block = 0; next }
  in_block { print }
  END { if (chapter != "") print "after_chapter " chapter;
        if (blocks < 8) exit 1 }
' "$guide" | sed "s#$guide_origin#$origin#g" >"$steps" || fail "the guide's runnable blocks are missing"
for command in "quarnel-publish prune" "--rotate-key --old-key" "quarnel-publish promote" \
  "quarnel-publish feed check" "quarnel-publish verify http"; do
  grep -q -- "$command" "$steps" || fail "the guide does not run $command"
done

cd "$studio"
# shellcheck source=/dev/null
source "$steps"

# The prune of chapter 6 kept everything the current releases list, and the last of them
# (the promoted release) installs on a new player's machine from nothing.
quarnel-publish verify site/updates/live --public-key "$PUBLIC_KEY" >/dev/null ||
  fail "the published folder does not verify"
rm -rf "$player"
mkdir -p "$player"
cp "$studio/launcher.json" "$player/"
play main
same_files "$studio/build/3" "$player"
echo "the publishing guide works from a new key to a player's install"
