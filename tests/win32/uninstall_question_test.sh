#!/usr/bin/env bash
# The Windows uninstall question under Wine and a virtual X server: --uninstall asks with the
# system's message box; No leaves the installation as it is, Yes removes it.
#   uninstall_question_test.sh LAUNCHER_EXE
set -euo pipefail
launcher_exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_support.sh"
. "$here/../e2e/window_support.sh"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=${WINEPREFIX:-$work/wineprefix}
wine64 wineboot -i >/dev/null 2>&1 || fail "Wine could not prepare its prefix $WINEPREFIX"
end_wine_session

game=$work/game
mkdir -p "$game/.quarnel_launcher"
cp "$launcher_exe" "$game/QuarnelLauncher.exe"
printf '{"manifest":"http://127.0.0.1:1/updates/live/manifest.json","public_key":"%s"}\n' \
  d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a >"$game/launcher.json"

cat >"$work/answer.sh" <<'ANSWER'
#!/usr/bin/env bash
# answer.sh GAME KEY: runs inside the virtual X server; answers the question with KEY.
set -u
wine64 "$1/QuarnelLauncher.exe" --uninstall --lang en >"$1/../uninstall.out" 2>&1 &
launcher=$!
question=
for _ in $(seq 600); do
  question=$(xdotool search --onlyvisible --name '^Uninstall Quarnel of Vormi$' 2>/dev/null |
    head -n 1)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || { echo "no question was asked" >"$1/../failure"; kill "$launcher"; exit 0; }
# The box may take the key only once it has the focus and is drawn: the key is given again
# until the program ends.
for _ in $(seq 20); do
  xdotool windowactivate --sync "$question" 2>/dev/null || xdotool windowfocus "$question" 2>/dev/null
  xdotool key --window "$question" "$2" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$launcher" 2>/dev/null || break 2
    sleep 0.1
  done
done
wait "$launcher"
echo $? >"$1/../code"
ANSWER
chmod +x "$work/answer.sh"

answer() {
  rm -f "$work/failure" "$work/code"
  on_virtual_screen 1024x768 "$work/answer.sh" "$game" "$1"
  [ ! -f "$work/failure" ] || fail "$(cat "$work/failure"): $(cat "$work/uninstall.out")"
}

echo "== No: nothing is removed"
answer n
[ "$(cat "$work/code")" = 0 ] || fail "No ended with $(cat "$work/code"): $(cat "$work/uninstall.out")"
[ -f "$game/launcher.json" ] && [ -d "$game/.quarnel_launcher" ] || fail "No removed the installation"

echo "== Yes: the installation is removed"
answer Return
[ "$(cat "$work/code")" = 0 ] || fail "the uninstall ended with $(cat "$work/code"): $(cat "$work/uninstall.out")"
[ ! -e "$game/launcher.json" ] && [ ! -e "$game/.quarnel_launcher" ] ||
  fail "Yes left the installation: $(ls -A "$game")"
echo "PASS"
