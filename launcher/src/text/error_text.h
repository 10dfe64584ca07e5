#pragma once

#include <cstdint>
#include <string>

#include "common/kinds.h"
#include "common/update_error.h"

namespace quarnel {

// The user text of an error, in the given language, with its detail in parentheses at the end.
std::string error_text(const UpdateError& error, Lang lang);

}  // namespace quarnel
