/*
 * Lets the user choose a folder by running zenity and reading the path it prints. Without zenity
 * there is no picker and the result is empty at once.
 */
#include "platform/process/process.h"
#include "platform/process/program_lookup.h"
#include "platform/shell/folder_picker.h"

namespace quarnel::platform {

std::optional<std::filesystem::path> pick_folder(const std::filesystem::path& start,
                                                 std::string_view title) {
  const auto zenity = find_program("zenity");
  if (!zenity) return std::nullopt;
  std::vector<std::string> arguments = {"--file-selection", "--directory",
                                        "--title=" + std::string(title)};
  std::error_code error;
  // A start that is empty, missing or not a folder is left out, so zenity chooses where to open.
  if (!start.empty() && std::filesystem::is_directory(start, error)) {
    // The trailing slash makes the picker open inside the folder rather than beside it.
    arguments.push_back("--filename=" + (start / "").string());
  }
  const auto outcome = run_process(*zenity, arguments, ChildInput::null_device);
  // zenity exits with a code other than 0 when the user cancels, so that case ends here like a
  // failed start.
  if (!outcome || outcome->exit_code != 0) return std::nullopt;
  // The path is printed with a line end, which would otherwise become part of the folder name.
  std::string picked = outcome->output;
  while (!picked.empty() && (picked.back() == '\n' || picked.back() == '\r')) picked.pop_back();
  if (picked.empty()) return std::nullopt;
  return std::filesystem::path(picked);
}

}  // namespace quarnel::platform
