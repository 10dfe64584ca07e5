#!/usr/bin/env bash
# Installs what the project needs on Debian 12, and only what is missing. Safe to run again.
# With --windows it also installs what the Windows build and its tests need (MinGW-w64 and
# Wine, which Debian installs outside PATH, and osslsigncode, which signs the Windows program);
# the demo does without them.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git curl clang-format openssl xxd
  libssl-dev libgcrypt20-dev libsodium-dev nlohmann-json3-dev libgtest-dev libgmock-dev
  libbenchmark-dev libcpp-httplib-dev libstb-dev time dpkg-dev
  libsdl2-dev liblnk-utils libfribidi-dev clang libclang-rt-14-dev
  libgl-dev libgl1-mesa-dri fonts-dejavu-core fonts-symbola fonts-wqy-microhei
  xvfb xauth x11-utils xdotool imagemagick
)
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = "--windows" ]; then
  packages+=(g++-mingw-w64-x86-64 wine64 libgcrypt-mingw-w64-dev autoconf automake libtool
    osslsigncode)
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
need_update=0

# Both builds compile Dear ImGui from Debian's source package; the Windows build SDL2 and curl
# as well.
if ! apt-get source --print-uris -qq imgui >/dev/null 2>&1; then
  echo "Adding Debian's source package entries (/etc/apt/sources.list.d/quarnel-deb-src.sources)"
  . /etc/os-release
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quarnel-deb-src.sources >/dev/null <<EOF_SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: ${VERSION_CODENAME} ${VERSION_CODENAME}-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: ${VERSION_CODENAME}-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF_SOURCES
  need_update=1
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ] || [ "$need_update" = 1 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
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
