#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quarnel::platform {

// A program that has a file open.
struct FileHolder {
  std::string program;  // its program file's name, or the name it shows to the system
  std::uint32_t process_id = 0;
  bool operator==(const FileHolder&) const = default;
};

// The programs that have the file open, where the system can tell (on Windows, its Restart
// Manager); empty when it cannot or none does.
std::vector<FileHolder> file_holders(const std::filesystem::path& path);

// "Vormi.exe, PID 4242; Other.exe, PID 17": the holders for a message, in any language.
std::string holders_text(const std::vector<FileHolder>& holders);

}  // namespace quarnel::platform
