# Writes the start-ticket key as three 32-byte tables: byte i of the first table XOR byte i of
# the second is the key byte that belongs at position (entry i of the third table) % 32. The
# second table is a fresh random mask and the third a random order, so the key never stands in
# the program as one run of bytes. The tables change only when the key does.
#
# From a CMakeLists.txt: include(ticket_key.cmake), then
#   quarnel_write_ticket_tables(KEY_HEX HEADER_PATH)
# As a script: cmake -DKEY=KEY_HEX -DHEADER=HEADER_PATH -P ticket_key.cmake

function(quarnel_random_byte out)
  string(RANDOM LENGTH 2 ALPHABET "0123456789abcdef" digits)
  math(EXPR value "0x${digits}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The numbers 0 to 31 in a random order (Fisher-Yates), each raised by a random multiple of 32.
function(quarnel_random_positions out)
  set(order "")
  foreach(i RANGE 31)
    list(APPEND order ${i})
  endforeach()
  foreach(i RANGE 31 1 -1)
    quarnel_random_byte(r)
    math(EXPR j "${r} % (${i} + 1)")
    list(GET order ${i} at_i)
    list(GET order ${j} at_j)
    list(REMOVE_AT order ${i})
    list(INSERT order ${i} ${at_j})
    list(REMOVE_AT order ${j})
    list(INSERT order ${j} ${at_i})
  endforeach()
  set(positions "")
  foreach(position IN LISTS order)
    quarnel_random_byte(r)
    math(EXPR entry "${position} + 32 * (${r} % 8)")
    list(APPEND positions ${entry})
  endforeach()
  set(${out} "${positions}" PARENT_SCOPE)
endfunction()

function(quarnel_write_ticket_tables key_hex header)
  if(NOT key_hex MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "the ticket key must be 64 hexadecimal digits")
  endif()
  string(LENGTH "${key_hex}" key_length)
  if(NOT key_length EQUAL 64)
    message(FATAL_ERROR "the ticket key must be 64 hexadecimal digits")
  endif()
  string(TOLOWER "${key_hex}" key_hex)

  # The stamp remembers which key the header holds, without holding the key itself.
  string(SHA256 key_digest "quarnel ticket key ${key_hex}")
  set(stamp "${header}.stamp")
  if(EXISTS "${header}" AND EXISTS "${stamp}")
    file(READ "${stamp}" previous_digest)
    if(previous_digest STREQUAL key_digest)
      return()
    endif()
  endif()

  quarnel_random_positions(positions)
  set(first "")
  set(second "")
  foreach(i RANGE 31)
    list(GET positions ${i} entry)
    math(EXPR at "(${entry} % 32) * 2")
    string(SUBSTRING "${key_hex}" ${at} 2 key_digits)
    math(EXPR key_byte "0x${key_digits}")
    quarnel_random_byte(mask)
    math(EXPR masked "${key_byte} ^ ${mask}")
    list(APPEND first ${masked})
    list(APPEND second ${mask})
  endforeach()
  list(JOIN first ", " first)
  list(JOIN second ", " second)
  list(JOIN positions ", " positions)

  file(WRITE "${header}.new" "#pragma once
// Generated from the build setting QUARNEL_TICKET_KEY; do not edit.

#include <array>
#include <cstdint>

namespace quarnel::ticket_tables {

inline constexpr std::array<std::uint8_t, 32> kFirst{${first}};
inline constexpr std::array<std::uint8_t, 32> kSecond{${second}};
inline constexpr std::array<std::uint8_t, 32> kPositions{${positions}};

}  // namespace quarnel::ticket_tables
")
  file(RENAME "${header}.new" "${header}")
  file(WRITE "${stamp}" "${key_digest}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED KEY AND DEFINED HEADER)
  quarnel_write_ticket_tables("${KEY}" "${HEADER}")
endif()
