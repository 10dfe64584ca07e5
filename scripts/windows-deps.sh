#!/usr/bin/env bash
# Builds what the Windows program needs and Debian has no MinGW-w64 package for, from Debian's
# own source packages, into a cache folder outside the tree, and prints that folder's prefix:
#   - SDL2 (source package libsdl2), as a static library;
#   - Dear ImGui (source package imgui) with the recipe the Linux build uses too
#     (scripts/lib/imgui_recipe.sh);
#   - stb's image, rectangle packing and font code (headers of libstb-dev);
#   - libsodium (source package libsodium), as a static library: the signature check;
#   - FriBidi (source package fribidi), as a static library: right-to-left text and Arabic
#     joining;
#   - curl.exe (source package curl), HTTP only, for the tests under Wine. Players' machines use
#     the curl of the Windows system folder.
# A build is reused while its inputs are unchanged: the source packages' versions, the recipe
# version below, the toolchain file and the compiler. Needs scripts/install-deps.sh --windows.
# Builds that start together take turns (a lock in the cache folder): the first builds, the
# others wait and reuse its prefix. A prefix is built beside its final place and renamed into it
# once complete, so no one ever sees half of one, and a build that was killed leaves only a
# folder that the next run removes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/lib/imgui_recipe.sh"
toolchain="$root/cmake/mingw-w64.cmake"
cache="${QUARNEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarnel-launcher}/windows-deps"
# Absolute: the prefix is recorded in what is built, and its staging folder is made from it.
cache=$(realpath -m -s "$cache")
sources="$cache/sources"
packages=(libsdl2 imgui curl libsodium fribidi)
jobs=$(nproc)
# Raise it whenever a change below changes what is built.
recipe_version=4

log() { echo "windows-deps: $*" >&2; }

fetch_sources() {
  mkdir -p "$sources"
  # apt-get keeps files that are already there and match.
  (cd "$sources" && apt-get source --download-only -qq "${packages[@]}" >/dev/null 2>&1) || {
    log "apt-get source failed: scripts/install-deps.sh --windows adds Debian's source entries"
    exit 1
  }
}

# The newest .dsc of a source package in the cache.
dsc_of() { ls -1 "$sources/$1"_*.dsc | sort -V | tail -n 1; }

inputs_key() {
  {
    for package in "${packages[@]}"; do sha256sum "$(dsc_of "$package")" | cut -d' ' -f1; done
    echo "recipe $recipe_version imgui $imgui_recipe_version"
    sha256sum "$toolchain" | cut -d' ' -f1
    x86_64-w64-mingw32-gcc-posix --version | head -n 1
  } | sha256sum | cut -c1-16
}

# apt-get source has checked every file of the package against Debian's signed index (a file
# already in the cache only when it matches), so dpkg-source need not check the uploader's
# signature again, which would take the whole Debian keyring.
unpack() {
  local package=$1 into=$2
  rm -rf "$into"
  dpkg-source --no-check -x "$(dsc_of "$package")" "$into" >/dev/null
}

# cross_configure SOURCE BUILD PREFIX [CMAKE OPTION...]: a MinGW-w64 release configuration.
cross_configure() {
  local source=$1 build=$2 prefix=$3
  shift 3
  cmake -S "$source" -B "$build" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
}

# Every build below is configured for the prefix's final place ($prefix: SDL2's pkg-config file
# and sdl2-config, libsodium's pkg-config and libtool files record it) and installed into
# $stage, where that place lies below the building folder (DESTDIR).
build_sdl2() {
  local work=$1
  log "SDL2"
  unpack libsdl2 "$work/sdl2"
  cross_configure "$work/sdl2" "$work/sdl2-build" "$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_VULKAN=OFF -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF
  cmake --build "$work/sdl2-build" -j "$jobs" >/dev/null
  DESTDIR="$destdir" cmake --install "$work/sdl2-build" >/dev/null
}

build_stb() {
  local work=$1
  log "stb"
  mkdir -p "$work/stb" "$stage/include" "$stage/lib"
  cat >"$work/stb/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
EOF
  # Only stb's own folder is exposed, never the host's /usr/include.
  mkdir -p "$work/stb/include"
  ln -sfn /usr/include/stb "$work/stb/include/stb"
  x86_64-w64-mingw32-gcc-posix -O2 -I"$work/stb/include" -c "$work/stb/stb.c" -o "$work/stb/stb.o"
  x86_64-w64-mingw32-ar rcs "$stage/lib/libstb.a" "$work/stb/stb.o"
  rm -rf "$stage/include/stb"
  cp -r /usr/include/stb "$stage/include/stb"
}

build_imgui() {
  local work=$1
  log "Dear ImGui"
  unpack imgui "$work/imgui"
  build_imgui_library x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-ar "$work/imgui" "$stage" \
    "$work" "$jobs" -I"$stage/include" -I"$stage/include/SDL2"
}

build_curl() {
  local work=$1
  log "curl"
  unpack curl "$work/curl"
  cross_configure "$work/curl" "$work/curl-build" "$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=ON -DBUILD_TESTING=OFF -DHTTP_ONLY=ON \
    -DCURL_ENABLE_SSL=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_ZLIB=OFF \
    -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF -DENABLE_MANUAL=OFF -DCURL_DISABLE_LDAP=ON \
    -DCMAKE_EXE_LINKER_FLAGS="-static"
  cmake --build "$work/curl-build" -j "$jobs" --target curl >/dev/null
  mkdir -p "$stage/bin"
  cp "$work/curl-build/src/curl.exe" "$stage/bin/curl.exe"
}

build_sodium() {
  local work=$1
  log "libsodium"
  unpack libsodium "$work/sodium"
  # Debian's source has no configure script: autoreconf makes it (its autogen.sh would fetch
  # build scripts from the network). Without the stack protector, which MinGW would want its own
  # libssp for at every link.
  (cd "$work/sodium" && autoreconf -fi >/dev/null 2>&1 &&
    ./configure --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-shared --enable-static \
      --disable-ssp --disable-dependency-tracking CC=x86_64-w64-mingw32-gcc-posix >/dev/null &&
    make -j "$jobs" >/dev/null && make install DESTDIR="$destdir" >/dev/null)
}

build_fribidi() {
  local work=$1
  log "FriBidi"
  unpack fribidi "$work/fribidi"
  # The library alone: its Unicode tables come generated in the source, and neither its program
  # nor its documentation is needed.
  (cd "$work/fribidi" &&
    ./configure --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-shared --enable-static \
      --disable-dependency-tracking CC=x86_64-w64-mingw32-gcc-posix >/dev/null &&
    make -C lib -j "$jobs" >/dev/null && make -C lib install DESTDIR="$destdir" >/dev/null)
}

# take_lock: holds $cache/lock until the script ends, waiting for a build that holds it. The
# programs a build starts inherit it, so a killed build's leftovers keep it until they end.
take_lock() {
  mkdir -p "$cache"
  exec {lock}>"$cache/lock"
  if ! flock -n "$lock"; then
    log "waiting for another build of these libraries to finish (it holds $cache/lock)"
    flock "$lock"
  fi
}

prefix='' destdir='' stage=''
main() {
  take_lock
  fetch_sources
  # What a killed build left; no other build runs while the lock is held.
  find "$cache" -maxdepth 1 \( -name 'prefix-*.building.*' -o -name 'work.*' \) -exec rm -rf {} +
  local key
  key=$(inputs_key)
  prefix="$cache/prefix-$key"
  if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    return
  fi
  log "building into $prefix (once per change of inputs; several minutes)"
  # A prefix without its mark is what an earlier version of this script left half-built.
  rm -rf "$prefix"
  destdir=$(mktemp -d "$prefix.building.XXXX")
  trap 'rm -rf "$destdir"' EXIT
  stage=$destdir$prefix
  local work=$destdir/work
  mkdir -p "$stage" "$work"
  build_sdl2 "$work"
  build_stb "$work"
  build_imgui "$work"
  build_curl "$work"
  build_sodium "$work"
  build_fribidi "$work"
  touch "$stage/complete"
  mv -T "$stage" "$prefix"
  rm -rf "$destdir"
  trap - EXIT
  # Earlier builds are of other inputs and are not used again.
  find "$cache" -maxdepth 1 -name 'prefix-*' ! -name "prefix-$key" -exec rm -rf {} +
  echo "$prefix"
}

main "$@"
