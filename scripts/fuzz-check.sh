#!/usr/bin/env bash
# Builds every libFuzzer target with clang (build-fuzz) and runs each for a few seconds from its
# stored corpus in fuzz/corpus, so that a target that no longer compiles, or an input that
# crashes a reader, fails the tests. New inputs go to a temporary folder, never into the tree.
#   scripts/fuzz-check.sh [SECONDS_EACH]   (3 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3}

build=build-fuzz
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARNEL_FUZZ=ON \
  -DQUARNEL_TESTS=OFF "${launcher[@]}" >/dev/null
mapfile -t names < <(find fuzz -maxdepth 1 -name '*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
cmake --build "$build" --target "${names[@]/#/fuzz_}"

found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
for name in "${names[@]}"; do
  corpus=fuzz/corpus/$name
  [ -d "$corpus" ] || { echo "fuzz_$name: no stored corpus in $corpus" >&2; exit 1; }
  mkdir -p "$found/$name"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="$found/" "$found/$name" "$corpus" >"$found/$name.log" 2>&1; then
    tail -n 40 "$found/$name.log" >&2
    echo "fuzz_$name failed; the input that did it is in the log above" >&2
    exit 1
  fi
  echo "fuzz_$name: $(ls "$corpus" | wc -l) stored inputs and ${seconds} s of new ones, no fault"
done
