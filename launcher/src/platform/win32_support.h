#pragma once

// Helpers shared by the Windows implementations only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace quarnel::platform {

// UTF-8 to the system's UTF-16 wide text and back.
std::wstring to_wide(std::string_view text);
std::string from_wide(std::wstring_view text);

// Starts a program with the exact command line given, in the working folder when one is given
// (else the caller's), and closes every handle to it at once; false when the system refuses the
// start.
bool start_unwatched(const std::wstring& program, std::wstring command_line,
                     std::uint32_t creation_flags, const std::wstring& working_folder = {});

// An environment block for CreateProcessW: NAME=value entries, each ended by a NUL, and one
// more NUL at the end.
std::wstring environment_block(const std::map<std::string, std::string>& environment);

// A file in the system folder (System32) or in the Windows folder; empty when the folder is
// unknown.
std::wstring system_folder_file(std::wstring_view name);
std::wstring windows_folder_file(std::wstring_view name);

// The system's text for a Windows error code, in UTF-8, without the trailing line break.
std::string windows_error_text(std::uint32_t code);

}  // namespace quarnel::platform
