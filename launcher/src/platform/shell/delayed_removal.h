#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::platform {

// The text handed to cmd.exe after "/C": wait about two seconds, force-delete the program, then
// remove the folder if it is empty. cmd.exe expands %NAME% (and !NAME! under delayed expansion)
// even inside double quotes, so a path holding "%", "!", "^", a double quote or a control
// character gives nothing: no command is better than one that could run or delete something
// else.
std::optional<std::string> cmd_delayed_removal_text(std::string_view program,
                                                    std::string_view folder);

// Leaves a command behind that, a few seconds after this process ends, deletes the program file
// and then the folder if it is empty. The paths reach the command as data, never as script
// text. False when nothing was started.
bool start_delayed_removal(const std::filesystem::path& program,
                           const std::filesystem::path& folder);

}  // namespace quarnel::platform
