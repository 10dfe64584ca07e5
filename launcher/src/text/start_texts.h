#pragma once

#include <cstddef>
#include <string>

#include "common/kinds.h"

namespace quarnel {

// Why the command line was refused before any mode ran: the argument at `index` (the program
// name being 0) is not valid UTF-8. Written to standard error.
std::string invalid_argument_text(std::size_t index, Lang lang);
// The same for a "--dir" folder at `index` whose name holds a control character.
std::string control_character_folder_text(std::size_t index, Lang lang);

}  // namespace quarnel
