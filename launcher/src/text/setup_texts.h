#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/kinds.h"

namespace quarnel {

// The texts of the setup window and the uninstall question, by number.
enum class SetupText : std::size_t {
  Title = 0,
  ChooseFolder = 1,
  DesktopShortcut = 2,
  StartMenuShortcut = 3,
  Install = 4,
  Installing = 5,
  NeedsAdmin = 6,
  NetworkFolder = 7,
  FolderNotEmpty = 8,
  NotARealFolder = 9,
  CheckingSize = 10,
  UninstallTitle = 11,
  UninstallQuestion = 12,
};

std::string_view setup_text(SetupText id, Lang lang);

// The setup window's text when the launcher it installed and started ended with `exit_code`
// before its window showed.
std::string launcher_ended_text(int exit_code, Lang lang);

}  // namespace quarnel
