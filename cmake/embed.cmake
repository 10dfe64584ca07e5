# Turns binary files into C++ sources at build time, so the program carries them inside and the
# same build works when cross-compiling (only CMake itself runs on the build machine).
#
# From a CMakeLists.txt: include(embed.cmake), then
#   quarnel_embed(OUT_SOURCES NAME FILE)
# adds a rule that writes NAME.cpp into the current binary folder, holding FILE's bytes and the
# accessor `std::span<const std::uint8_t> quarnel::resources::embedded::NAME()`, and appends the
# source to the list OUT_SOURCES.
# As a script: cmake -DINPUT=FILE -DOUTPUT=SOURCE -DNAME=NAME -P embed.cmake

set(QUARNEL_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(quarnel_embed out_sources name file)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp")
  add_custom_command(
    OUTPUT "${source}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${file}" "-DOUTPUT=${source}" "-DNAME=${name}" -P
            "${QUARNEL_EMBED_SCRIPT}"
    DEPENDS "${file}" "${QUARNEL_EMBED_SCRIPT}"
    COMMENT "Embedding ${name}"
    VERBATIM)
  set(${out_sources} ${${out_sources}} "${source}" PARENT_SCOPE)
endfunction()

function(quarnel_write_embedded input output name)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  if(size EQUAL 0)
    message(FATAL_ERROR "${input} is empty")
  endif()
  # Sixteen bytes to a line, each as 0xNN.
  string(REPEAT "[0-9a-f]" 32 line_pattern)
  string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  file(WRITE "${output}.new" "// Generated from ${input}; do not edit.
#include <cstdint>
#include <span>

static const unsigned char kBytes[${size}] = {
${bytes}};

namespace quarnel::resources::embedded {

std::span<const std::uint8_t> ${name}() { return {kBytes, sizeof kBytes}; }

}  // namespace quarnel::resources::embedded
")
  file(RENAME "${output}.new" "${output}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED INPUT AND DEFINED OUTPUT AND DEFINED NAME)
  quarnel_write_embedded("${INPUT}" "${OUTPUT}" "${NAME}")
endif()
