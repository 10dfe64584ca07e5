#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64 into build-windows/:
#   build-windows/launcher/QuarnelLauncher.exe   the launcher (GUI subsystem, no DLL beside it)
#   build-windows/tools/quarnel-demo-game.exe    the demo game
#   build-windows/tests/win32/test_win32.exe     the platform tests (run under Wine by ctest)
# Installs what is missing first; SDL2, Dear ImGui and curl are built once from Debian's source
# packages into a cache folder (scripts/windows-deps.sh). Extra arguments go to the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
deps=$(scripts/windows-deps.sh)
build=build-windows
# ccache, when present, lets a second checkout reuse what an earlier build compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja --toolchain "$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQUARNEL_WERROR=ON -DQUARNEL_TESTS=ON \
  -DQUARNEL_WINDOWS_DEPS="$deps" "${launcher[@]}" >/dev/null
cmake --build "$build" "$@"
echo "The Windows launcher: $build/launcher/QuarnelLauncher.exe"
