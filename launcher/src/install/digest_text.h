#pragma once

#include <string_view>

namespace quarnel {

// 64 characters from 0-9 and a-f: the only form in which a SHA-256 is stored or used as a name.
bool is_sha256_text(std::string_view text);

}  // namespace quarnel
