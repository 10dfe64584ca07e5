#!/usr/bin/env bash
# Takes the README's screenshots under a virtual X server into docs/: the setup window from a
# first run against a local update server (tests/e2e/first_run_gui_test.sh), and the main window
# after its update (tests/e2e/main_window_gui_test.sh).
#
#   scripts/screenshots.sh [BUILD_DIR]    (default build-test, configured with the development
#                                          origin and key)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
cmake --build "$build" --target quarnel-launcher quarnel-publish quarnel-devserver quarnel-demo-game
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
bash tests/e2e/first_run_gui_test.sh "$build" "$shots"
cp "$shots/setup-ready.png" docs/setup-window.png
bash tests/e2e/main_window_gui_test.sh "$build" docs/main-window.png
echo "wrote docs/setup-window.png and docs/main-window.png"
