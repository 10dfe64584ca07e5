#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (sanitizers, warnings as errors) and
# runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --windows

echo "== format check"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ ${#sources[@]} -gt 0 ]; then
  clang-format --dry-run --Werror "${sources[@]}"
fi

build=build-test
echo "== configure and build ($build)"
# ccache, when present, lets a second checkout reuse what an earlier build compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUARNEL_WERROR=ON -DQUARNEL_SANITIZE=ON -DQUARNEL_TESTS=ON "${launcher[@]}" >/dev/null
cmake --build "$build"

echo "== tests"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j2

echo "== the fuzz targets (build-fuzz), a few seconds each from their stored inputs"
scripts/fuzz-check.sh

echo "== the Windows program, cross-built with MinGW-w64 (build-windows), and its tests under Wine"
scripts/build-windows.sh
ctest --test-dir build-windows -L wine --output-on-failure

echo "== the README's demo command, from a clean copy of the tree"
scripts/check-demo.sh
