#pragma once

#include <string>
#include <string_view>

namespace quarnel::platform {

// The text in the system's ANSI code page, for file formats that keep such a copy beside the
// Unicode one; "?" stands for a character the code page lacks. Systems without an ANSI code
// page keep ASCII only.
std::string to_system_ansi(std::u16string_view text);

}  // namespace quarnel::platform
