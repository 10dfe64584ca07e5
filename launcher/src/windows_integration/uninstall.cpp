#include "windows_integration/uninstall.h"

#include <iostream>

#include "common/text.h"
#include "config/launcher_config.h"
#include "config/user_settings.h"
#include "install/owned_list.h"
#include "manifest/path_rules.h"
#include "platform/delayed_removal.h"
#include "platform/message_box.h"
#include "platform/program_path.h"
#include "platform/remove_tree.h"
#include "text/setup_texts.h"
#include "windows_integration/path_text.h"
#include "windows_integration/shortcuts.h"
#include "windows_integration/uninstall_entry.h"

namespace quarnel {
namespace {

bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool is_folder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// Deletes a file (or a link in its place); true only when something was deleted.
bool delete_file(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::symlink_status(path, error).type() ==
      std::filesystem::file_type::directory) {
    return false;
  }
  return std::filesystem::remove(path, error) && !error;
}

void remove_owned_files(const std::filesystem::path& folder, std::vector<std::string>& removed) {
  for (const std::string& name : read_owned(data_folder(folder))) {
    if (!check_file_name(name) || ascii_lower(name) == ascii_lower(kInstalledProgramName)) continue;
    const auto path = folder / path_from_text(name);
    if (is_file(path) && delete_file(path)) removed.push_back(name);
  }
}

void remove_launcher_folders(const std::filesystem::path& folder,
                             std::vector<std::string>& removed) {
  for (const std::string_view name :
       {kDataFolderName, std::string_view("vormi_update"), std::string_view("unity")}) {
    const auto path = folder / path_from_text(name);
    // A link in a folder's place is deleted itself; nothing it points at is entered.
    if (is_folder(path) && !platform::remove_tree(path)) removed.push_back(std::string(name) + "/");
  }
}

void remove_config_files(const std::filesystem::path& folder, std::vector<std::string>& removed) {
  for (const std::string_view name : {kConfigFileName, std::string_view("launcher.json.bak")}) {
    if (delete_file(folder / path_from_text(name))) removed.emplace_back(name);
  }
}

void remove_shortcuts(const Environment& environment, std::vector<std::string>& removed) {
  for (const auto& shortcut_folder :
       {desktop_folder(environment), start_menu_folder(environment)}) {
    if (!shortcut_folder) continue;
    const auto shortcut = *shortcut_folder / path_from_text(kShortcutFileName);
    if (delete_file(shortcut)) removed.push_back(display_path(shortcut));
  }
}

// The delayed command runs elsewhere, so it must get paths that do not depend on this
// process's working folder.
std::filesystem::path absolute_or_same(const std::filesystem::path& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal();
}

}  // namespace

UninstallSystem system_for_uninstall() {
  UninstallSystem system;
  system.ask = [](std::string_view title, std::string_view question) {
    return platform::ask_yes_no(title, question);
  };
  system.leave_delayed_removal = [](const std::filesystem::path& program,
                                    const std::filesystem::path& folder) {
    (void)platform::start_delayed_removal(program, folder);
  };
  system.environment = Environment(platform::process_environment());
  system.out = &std::cout;
  return system;
}

std::vector<std::string> uninstall(const std::filesystem::path& folder,
                                   const std::filesystem::path& program, Lang lang,
                                   const UninstallSystem& system) {
  if (!system.ask(setup_text(SetupText::UninstallTitle, lang),
                  setup_text(SetupText::UninstallQuestion, lang))) {
    return {};
  }
  std::vector<std::string> removed;
  remove_owned_files(folder, removed);
  remove_launcher_folders(folder, removed);
  remove_config_files(folder, removed);
  remove_shortcuts(system.environment, removed);
  unregister_uninstall();
  std::filesystem::path game_folder = absolute_or_same(folder);
  // "dir/." normalises to "dir/"; the command wants the folder's own name at the end.
  if (!game_folder.has_filename()) game_folder = game_folder.parent_path();
  system.leave_delayed_removal(absolute_or_same(program), game_folder);
  if (system.out != nullptr) *system.out << "removed " << removed.size() << " item(s)\n";
  return removed;
}

void uninstall(const std::filesystem::path& folder, const std::filesystem::path& program,
               Lang lang) {
  (void)uninstall(folder, program, lang, system_for_uninstall());
}

}  // namespace quarnel
