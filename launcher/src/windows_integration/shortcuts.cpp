/*
 * Finds the user's desktop and Start-menu folders and writes the game's shortcut into one of them.
 * Both finders ask the registry first and fall back to environment variables, yielding nothing
 * when no source gives a folder. That optional result goes straight into make_shortcut, which
 * turns a missing folder into a missing shortcut, so callers need no check between the two steps.
 */
#include "windows_integration/shortcuts.h"

#include "common/path_text.h"
#include "platform/files/file_sync.h"
#include "platform/shell/registry.h"
#include "windows_integration/shell_link.h"

namespace quarnel {
namespace {

// The folder is returned without checking that it exists, unlike those taken from environment
// variables; make_shortcut creates it when needed.
std::optional<std::filesystem::path> shell_folder(const Environment& environment,
                                                  std::string_view value_name) {
  const auto value = platform::read_user_text(environment, kShellFoldersKey, value_name);
  // An empty value names no folder; taken as one it would mean the working folder.
  if (!value || value->empty()) return std::nullopt;
  return path_from_text(*value);
}

bool is_folder(const std::filesystem::path& path) {
  // With an error code the query does not throw: a path that cannot be examined counts as no
  // folder.
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The variable's folder when it names an existing one.
std::optional<std::filesystem::path> variable_folder(const Environment& environment,
                                                     const char* name) {
  const auto value = environment.raw(name);
  if (!value || value->empty()) return std::nullopt;
  auto folder = path_from_text(*value);
  if (!is_folder(folder)) return std::nullopt;
  return folder;
}

std::optional<std::filesystem::path> existing_desktop_under(const Environment& environment,
                                                            const char* name) {
  const auto base = variable_folder(environment, name);
  if (!base) return std::nullopt;
  auto desktop = *base / "Desktop";
  if (!is_folder(desktop)) return std::nullopt;
  return desktop;
}

}  // namespace

std::optional<std::filesystem::path> desktop_folder(const Environment& environment) {
  if (auto folder = shell_folder(environment, "Desktop")) return folder;
  if (auto folder = existing_desktop_under(environment, "OneDrive")) return folder;
  return existing_desktop_under(environment, "USERPROFILE");
}

std::optional<std::filesystem::path> start_menu_folder(const Environment& environment) {
  if (auto folder = shell_folder(environment, "Programs")) return folder;
  const auto app_data = variable_folder(environment, "APPDATA");
  if (!app_data) return std::nullopt;
  // Only APPDATA itself was checked; the rest of the path may still be missing.
  return *app_data / "Microsoft" / "Windows" / "Start Menu" / "Programs";
}

std::optional<std::filesystem::path> make_shortcut(
    const std::optional<std::filesystem::path>& folder, const std::filesystem::path& program,
    const std::filesystem::path& install_folder) {
  if (!folder) return std::nullopt;
  std::error_code ignored;
  // A failure here needs no handling of its own, since the write below then fails too.
  std::filesystem::create_directories(*folder, ignored);
  const auto shortcut = *folder / path_from_text(kShortcutFileName);
  // The fields go in by position: target, working folder, icon file. The program fills the first
  // and the last.
  const std::string bytes = shell_link_bytes(
      {display_path(program), display_path(install_folder), display_path(program)});
  // A true result is an error, not success.
  if (platform::write_file_durably(shortcut, bytes)) return std::nullopt;
  return shortcut;
}

}  // namespace quarnel
