# shellcheck shell=bash
# The one recipe for Dear ImGui, shared by the Linux and the Windows build (sourced): its core,
# its C++ string helpers and its SDL2 and OpenGL3 backends from Debian's source package imgui,
# built the way Debian builds it (against stb from libstb-dev), with 32-bit characters so that
# text beyond U+FFFF (emoji in the news) can be drawn. The installed imconfig.h carries that
# choice to every file that includes the toolkit.

# Raise it whenever a change below changes what is built.
imgui_recipe_version=2

# build_imgui_library CXX AR SOURCE PREFIX WORK JOBS [COMPILER FLAG...]: compiles the unpacked
# source into PREFIX/lib/libimgui.a and its headers into PREFIX/include/imgui.
build_imgui_library() {
  local cxx=$1 ar=$2 source=$3 prefix=$4 work=$5 jobs=$6
  shift 6
  local objects=() file object
  local files=(imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp
    misc/cpp/imgui_stdlib.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp)
  for file in "${files[@]}"; do
    object="$work/imgui-$(basename "$file" .cpp).o"
    "$cxx" -O2 -w -std=c++17 "$@" -I"$source" -DIMGUI_USE_WCHAR32 \
      -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION \
      -DIMGUI_STB_RECT_PACK_FILENAME="<stb/stb_rect_pack.h>" \
      -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION \
      -DIMGUI_STB_TRUETYPE_FILENAME="<stb/stb_truetype.h>" \
      -c "$source/$file" -o "$object" &
    objects+=("$object")
    [ "$(jobs -r | wc -l)" -ge "$jobs" ] && wait -n
  done
  wait
  mkdir -p "$prefix/lib"
  rm -f "$prefix/lib/libimgui.a"
  "$ar" rcs "$prefix/lib/libimgui.a" "${objects[@]}"
  local include="$prefix/include/imgui"
  rm -rf "$include" && mkdir -p "$include/backends"
  cp "$source"/*.h "$source"/misc/cpp/imgui_stdlib.h "$include/"
  cp "$source"/backends/imgui_impl_sdl.h "$source"/backends/imgui_impl_opengl3.h \
    "$source"/backends/imgui_impl_opengl3_loader.h "$include/backends/"
  printf '\n#define IMGUI_USE_WCHAR32\n' >>"$include/imconfig.h"
}
