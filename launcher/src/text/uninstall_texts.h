#pragma once

#include <string>
#include <string_view>

#include "common/kinds.h"

namespace quarnel {

// Why "--uninstall" removed nothing without being answered No; written to standard error.
enum class UninstallRefusal {
  NotAnInstallation,  // the folder has neither launcher.json nor the launcher's data folder
  CannotAsk,          // the question could not be shown and "--yes" was not given
  Busy,               // another launcher kept the game folder while the uninstall waited
};

std::string uninstall_refusal_text(UninstallRefusal refusal, std::string_view folder, Lang lang);

// Why "--uninstall" removed nothing: another program still has `file` open; `holders` names the
// programs when the system could tell ("Vormi.exe, PID 4242"), else it is empty.
std::string uninstall_held_text(std::string_view file, std::string_view holders, Lang lang);

}  // namespace quarnel
