#!/usr/bin/env bash
# Installs what the project needs on Debian 12, and only what is missing. Safe to run again.
# With --windows it also installs what the Windows build and its tests need (MinGW-w64 and
# Wine, which Debian installs outside PATH); the demo does without them.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git curl clang-format
  libssl-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev libstb-dev time
  libsdl2-dev liblnk-utils
  libimgui-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth xdotool imagemagick
)
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = "--windows" ]; then
  packages+=(g++-mingw-w64-x86-64 wine64)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# The window's two font faces come from npm and are embedded at build time; never committed.
fonts="$(dirname "$0")/../resources/fonts"
if [ ! -f "$fonts/node_modules/@expo-google-fonts/cinzel/400Regular/Cinzel_400Regular.ttf" ] ||
  [ ! -f "$fonts/node_modules/@expo-google-fonts/alegreya-sans/500Medium/AlegreyaSans_500Medium.ttf" ]; then
  echo "Installing the font packages into resources/fonts/node_modules"
  (cd "$fonts" && npm ci --no-audit --no-fund)
fi
