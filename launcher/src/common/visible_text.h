#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// Outside text (a listed path, a folder name) made safe to quote in a message: every control
// character is shown as an escape, so that it can neither break the line nor steer a terminal.
// "\n", "\r" and "\t" keep their names; other ASCII controls, DEL and bytes that are not UTF-8
// become "\xNN"; the C1 controls U+0080 to U+009F become "\u0085" and the like. Everything else,
// a backslash included (it separates the folders of a Windows path), is kept as it is.
std::string visible_text(std::string_view text);

}  // namespace quarnel
