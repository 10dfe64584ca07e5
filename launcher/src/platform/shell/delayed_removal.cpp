/*
 * Builds the one-line cmd.exe command that waits, deletes the program file and then removes its
 * folder, or gives nothing when either path is unsuitable for quoting.
 */
#include "platform/shell/delayed_removal.h"

namespace quarnel::platform {
namespace {

bool safe_for_cmd(std::string_view path) {
  for (const char c : path) {
    // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative; without this cast
    // they would count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%' || c == '!' || c == '^' || c == '"') return false;
  }
  return !path.empty();
}

}  // namespace

std::optional<std::string> cmd_delayed_removal_text(std::string_view program,
                                                    std::string_view folder) {
  if (!safe_for_cmd(program) || !safe_for_cmd(folder)) return std::nullopt;
  std::string text = "ping 127.0.0.1 -n 3 >nul & del /f /q \"";
  text += program;
  text += "\" & rmdir \"";
  text += folder;
  text += '"';
  return text;
}

}  // namespace quarnel::platform
