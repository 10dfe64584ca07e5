#!/usr/bin/env bash
# Builds Dear ImGui for this Linux machine from Debian's source package imgui, with the recipe
# the Windows build uses too (scripts/lib/imgui_recipe.sh), into a cache folder outside the tree,
# and prints that folder's prefix. The build's configuration runs it. A build is reused while its
# inputs are unchanged: the source package's version, the recipe and the compiler. Needs
# scripts/install-deps.sh (Debian's source entries, dpkg-dev, libsdl2-dev, libstb-dev).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/lib/imgui_recipe.sh"
cache="${QUARNEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarnel-launcher}/imgui-linux"
sources="$cache/sources"

log() { echo "imgui-deps: $*" >&2; }

mkdir -p "$sources"
# One build at a time: several configurations may start together.
exec 9>"$cache/lock"
flock 9

(cd "$sources" && apt-get source --download-only -qq imgui >/dev/null 2>&1) || {
  log "apt-get source imgui failed: scripts/install-deps.sh adds Debian's source entries"
  exit 1
}
dsc=$(ls -1 "$sources"/imgui_*.dsc | sort -V | tail -n 1)
sdl_flags=$(pkg-config --cflags sdl2)
key=$({
  sha256sum "$dsc" | cut -d' ' -f1
  echo "recipe $imgui_recipe_version $sdl_flags"
  g++ --version | head -n 1
} | sha256sum | cut -c1-16)
prefix="$cache/prefix-$key"
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

log "building Dear ImGui into $prefix (once per change of inputs)"
find "$cache" -maxdepth 1 -name 'prefix-*' -exec rm -rf {} +
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
# apt-get source has checked the files against Debian's signed index.
dpkg-source --no-check -x "$dsc" "$work/imgui" >/dev/null
# shellcheck disable=SC2086  # the flags are words
build_imgui_library g++ ar "$work/imgui" "$prefix" "$work" "$(nproc)" -fPIC $sdl_flags
touch "$prefix/complete"
echo "$prefix"
