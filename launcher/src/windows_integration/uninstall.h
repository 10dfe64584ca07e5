#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/environment.h"
#include "common/kinds.h"

namespace quarnel {

// What the uninstall needs from outside the game folder; tests supply their own.
struct UninstallSystem {
  // The Yes/No question (caption, message); true only for Yes.
  std::function<bool(std::string_view title, std::string_view question)> ask;
  // Leaves the command that deletes the program and then the emptied folder after the exit.
  std::function<void(const std::filesystem::path& program, const std::filesystem::path& folder)>
      leave_delayed_removal;
  Environment environment;  // for the shortcut folders
  std::ostream* out = nullptr;
};

// The system's message box, delayed removal, environment and standard output.
UninstallSystem system_for_uninstall();

// Asks once, then removes the files the launcher installed (as owned.json names them), its data,
// update and Unity folders, launcher.json and its backup, both shortcuts and the registry entry,
// and leaves the delayed removal of the program and the folder. Every failure is skipped. Writes
// "removed N item(s)" and returns what was removed, in order.
std::vector<std::string> uninstall(const std::filesystem::path& folder,
                                   const std::filesystem::path& program, Lang lang,
                                   const UninstallSystem& system);

// The uninstall of the "--uninstall" mode.
void uninstall(const std::filesystem::path& folder, const std::filesystem::path& program,
               Lang lang);

}  // namespace quarnel
