#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/kinds.h"
#include "setup/folder_check.h"

namespace quarnel {

// What the setup screen reads of its controller in one frame. The views refer to the
// controller's own state and are valid for that frame only.
struct SetupView {
  Lang lang = Lang::pt;
  std::string_view folder_text;  // as typed, untrimmed
  bool desktop_shortcut = true;
  bool start_menu_shortcut = true;
  bool busy = false;  // an install job runs
  FolderNote note;    // judged anew from the folder text this frame
  bool install_enabled = false;
  std::optional<std::string_view> error_text;  // the last failure
};

// What the player asked for on the setup screen during one frame. Moving and closing the window
// go to the shell at once.
struct SetupActions {
  std::optional<std::string> folder_text;  // the field's new text after an edit
  bool pick_folder = false;
  bool toggle_desktop_shortcut = false;
  bool toggle_start_menu_shortcut = false;
  bool install = false;

  bool operator==(const SetupActions&) const = default;
};

}  // namespace quarnel
