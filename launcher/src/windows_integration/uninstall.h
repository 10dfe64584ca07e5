#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/environment.h"
#include "common/kinds.h"
#include "install/held_file_check.h"

namespace quarnel {

// The Yes/No question (caption, message): true for Yes, false for No, nothing when it cannot be
// asked at all.
using YesNoQuestion =
    std::function<std::optional<bool>(std::string_view title, std::string_view question)>;

// What the uninstall needs from outside the game folder; tests supply their own.
struct UninstallSystem {
  YesNoQuestion ask;
  // Leaves the command that deletes the program and then the emptied folder after the exit.
  std::function<void(const std::filesystem::path& program, const std::filesystem::path& folder)>
      leave_delayed_removal;
  Environment environment;  // for the shortcut folders and the registry
  HeldFileProbe held_files = system_held_file_probe();
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
};

// The system's delayed removal, environment and standard streams, and `ask` for the question.
UninstallSystem system_for_uninstall(YesNoQuestion ask);

struct UninstallRequest {
  std::filesystem::path folder;   // the game folder
  std::filesystem::path program;  // the running launcher program
  Lang lang = Lang::pt;
  bool assume_yes = false;  // "--yes": no question
  // How long to wait for a run that holds the game folder, as an update waits.
  std::chrono::milliseconds lock_wait{5000};
};

struct UninstallResult {
  int exit_code = 0;                 // 1 when refused before anything was asked or removed
  std::vector<std::string> removed;  // what was removed, in order
};

// Refuses a folder that is not an installation. Otherwise asks once (unless assume_yes), waits
// for any run that holds the game folder (refusing when it is still held after lock_wait), waits
// for the files it removes that another program has open (refusing, with the first one still
// held and its holders named, when the wait ends), then
// removes the files the launcher installed (as owned.json names them), its data and update
// folders, the Unity client's files (as its own owned.json names them) and its data folder,
// launcher.json and its backup, both shortcuts and the registry entry, and leaves the delayed
// removal of the launcher program inside the game folder and of the folder once it is empty.
// The player's own files stay. Every failure of a removal is skipped. Writes "removed N
// item(s)".
UninstallResult uninstall(const UninstallRequest& request, const UninstallSystem& system);

// The uninstall of the "--uninstall" mode, asking through `ask`; returns the exit code.
int uninstall(const UninstallRequest& request, YesNoQuestion ask);

}  // namespace quarnel
