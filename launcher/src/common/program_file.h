#pragma once

#include <string_view>

namespace quarnel {

// Whether a listed path or file name names a program: its name ends in ".exe", in any case, on
// every platform, since the game ships Windows names. A program is made startable when it is put
// in place, goes last in a swap, and is the only kind of file the game setting may name.
bool names_a_program(std::string_view path);

}  // namespace quarnel
