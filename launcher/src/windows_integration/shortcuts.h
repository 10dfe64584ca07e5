#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "common/environment.h"

namespace quarnel {

inline constexpr std::string_view kShortcutFileName = "Quarnel of Vormi.lnk";
inline constexpr std::string_view kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The user's desktop: the "Desktop" value of the Shell Folders key as it is; otherwise the
// Desktop folder under OneDrive, then under USERPROFILE, when those exist.
std::optional<std::filesystem::path> desktop_folder(const Environment& environment);

// The user's Start-menu programs folder: the "Programs" value of the Shell Folders key;
// otherwise Microsoft\Windows\Start Menu\Programs under APPDATA (which need not exist yet).
std::optional<std::filesystem::path> start_menu_folder(const Environment& environment);

// Writes "Quarnel of Vormi.lnk" into the folder (created when missing) pointing at the program,
// starting in the install folder and showing the program's icon, replacing an earlier one. The
// shortcut's path, or nothing when there is no folder or the file cannot be written.
std::optional<std::filesystem::path> make_shortcut(
    const std::optional<std::filesystem::path>& folder, const std::filesystem::path& program,
    const std::filesystem::path& install_folder);

}  // namespace quarnel
