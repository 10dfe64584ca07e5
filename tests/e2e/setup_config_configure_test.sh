#!/usr/bin/env bash
# A studio's launcher.json template for the setup window (QUARNEL_SETUP_CONFIG) is checked by the
# launcher's own reader when the build is configured: a template it refuses stops the
# configuration with the reader's reason, a good one ends up in the build settings. Configures
# scratch builds only; nothing is compiled but the checker.
#
#   setup_config_configure_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# configure NAME TEMPLATE_TEXT: configures a scratch build with the template; the output, with its
# line breaks joined (CMake wraps long messages), is in $work/NAME.out.
configure() {
  local name=$1 status=0
  printf '%s\n' "$2" >"$work/$name.json"
  cmake -S "$source_dir" -B "$work/$name" -G Ninja -DQUARNEL_TESTS=OFF "${launcher[@]}" \
    -DQUARNEL_PUBLISHER_ORIGIN=https://downloads.starfall.example \
    -DQUARNEL_SETUP_CONFIG="$work/$name.json" >"$work/$name.log" 2>&1 || status=$?
  tr -s '\n ' '  ' <"$work/$name.log" >"$work/$name.out"
  return "$status"
}

for case in 'args|{"game": "Starfall.exe", "args": ["-fullscreen", 7]}|the launcher refuses it: args' \
  'game|{"game": "Star fall.exe"}|the launcher refuses it: game must be a plain file name' \
  'manifest|{"manifest": "https://other.example/updates/live/manifest.json"}|leave "manifest" out'; do
  IFS='|' read -r name text reason <<<"$case"
  if configure "$name" "$text"; then
    fail "a template holding $text was configured"
  fi
  grep -qF "QUARNEL_SETUP_CONFIG $work/$name.json: $reason" "$work/$name.out" ||
    fail "the configuration does not say \"$reason\": $(cat "$work/$name.log")"
done

configure good '{"game": "Starfall.exe", "args": ["-fullscreen"]}' ||
  fail "a good template was refused: $(cat "$work/good.log")"
settings=$work/good/generated/build_settings.h
grep -qF '\"game\": \"Starfall.exe\",\015\012' "$settings" ||
  fail "the build settings do not hold the template: $(cat "$settings")"
grep -qF '\"manifest\": \"https://downloads.starfall.example/updates/live/manifest.json\"' \
  "$settings" || fail "the build did not fill the manifest address: $(cat "$settings")"
echo "the setup template is checked when the build is configured"
