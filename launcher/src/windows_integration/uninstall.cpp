#include "windows_integration/uninstall.h"

#include <iostream>

#include "common/path_text.h"
#include "common/text.h"
#include "common/visible_text.h"
#include "config/client_target.h"
#include "config/data_folder.h"
#include "config/launcher_config.h"
#include "install/owned_list.h"
#include "install/owned_paths.h"
#include "install/run_lock.h"
#include "manifest/path_rules.h"
#include "platform/files/file_moves.h"
#include "platform/files/remove_tree.h"
#include "platform/process/program_path.h"
#include "platform/shell/delayed_removal.h"
#include "text/setup_texts.h"
#include "text/uninstall_texts.h"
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
  return !platform::delete_path(path);
}

// The main client's files that its owned list names, by their listed names.
std::vector<std::string> owned_main_files(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const std::string& name : read_owned(DataFolder(folder))) {
    if (!check_file_name(name) || ascii_lower(name) == ascii_lower(kInstalledProgramName)) continue;
    if (is_file(folder / path_from_text(name))) names.push_back(name);
  }
  return names;
}

void remove_owned_files(const std::filesystem::path& folder, std::vector<std::string>& removed) {
  for (const std::string& name : owned_main_files(folder)) {
    if (delete_file(folder / path_from_text(name))) removed.push_back(name);
  }
}

// "vormi_update" and "launcher.json.bak" are never written by this launcher: they are the update
// folder and the configuration backup an installation made before it may still hold, and they
// are the launcher's, not the player's, so they go too.
void remove_launcher_folders(const std::filesystem::path& folder,
                             std::vector<std::string>& removed) {
  for (const std::string_view name : {kDataFolderName, std::string_view("vormi_update")}) {
    const auto path = folder / path_from_text(name);
    // A link in a folder's place is deleted itself; nothing it points at is entered.
    if (is_folder(path) && !platform::remove_tree(path)) removed.push_back(std::string(name) + "/");
  }
}

bool is_real_folder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() ==
         std::filesystem::file_type::directory;
}

// The Unity client's files that its owned list names, as paths inside its folder.
std::vector<std::string> owned_unity_files(const std::filesystem::path& unity) {
  std::vector<std::string> paths;
  if (!is_real_folder(unity)) return paths;
  for (const std::string& owned : read_owned(DataFolder(unity))) {
    if (check_tree_path(owned) && is_plain_file_inside(unity, path_from_text(owned))) {
      paths.push_back(owned);
    }
  }
  return paths;
}

// The Unity client's folder may hold the player's own files, so only what its own owned list
// names goes, with its data folder and the folders that this leaves empty.
void remove_unity_client(const std::filesystem::path& folder, std::vector<std::string>& removed) {
  const std::string name(kUnityFolderName);
  const auto unity = folder / name;
  if (!is_real_folder(unity)) return;
  for (const std::string& owned : owned_unity_files(unity)) {
    const auto relative = path_from_text(owned);
    if (!delete_file(unity / relative)) continue;
    removed.push_back(name + "/" + owned);
    remove_emptied_folders(unity, relative);
  }
  const auto data = DataFolder(unity).path();
  if (is_real_folder(data) && !platform::remove_tree(data)) {
    removed.push_back(name + "/" + std::string(kDataFolderName) + "/");
  }
  if (is_real_folder(unity) && !platform::delete_path(unity)) removed.push_back(name + "/");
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

// The folder's own path, without a trailing separator ("dir/." normalises to "dir/").
std::filesystem::path folder_path(const std::filesystem::path& folder) {
  std::filesystem::path path = absolute_or_same(folder);
  if (!path.has_filename()) path = path.parent_path();
  return path;
}

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error_a;
  std::error_code error_b;
  const auto canonical_a = std::filesystem::weakly_canonical(a, error_a);
  const auto canonical_b = std::filesystem::weakly_canonical(b, error_b);
  return !error_a && !error_b && canonical_a == canonical_b;
}

// Only a launcher program inside the game folder is removed: the running one when it lies
// there, otherwise the installed copy (a launcher run from elsewhere with "--dir" stays).
std::filesystem::path program_to_remove(const std::filesystem::path& game_folder,
                                        const std::filesystem::path& program) {
  const auto running = absolute_or_same(program);
  if (same_folder(running.parent_path(), game_folder)) return running;
  return game_folder / path_from_text(kInstalledProgramName);
}

bool is_installation(const std::filesystem::path& folder) {
  return is_file(folder / path_from_text(kConfigFileName)) ||
         is_real_folder(DataFolder(folder).path());
}

// A run that moves the game's files (the main client's or the Unity client's) would be emptied
// under it: each data folder is locked as an update locks it, waiting as long as an update waits.
// A lock that cannot be taken for another reason (no such folder) holds nothing back.
Result<std::vector<platform::FolderLock>, UpdateError> lock_clients(
    const std::filesystem::path& folder, std::chrono::milliseconds wait) {
  std::vector<platform::FolderLock> locks;
  for (const auto& client : {folder, folder / path_from_text(kUnityFolderName)}) {
    const DataFolder data(client);
    if (!is_real_folder(data.path())) continue;
    auto lock = lock_for_update(data, wait);
    if (lock) {
      locks.push_back(std::move(*lock));
    } else if (is_folder_busy(lock.error())) {
      return fail(lock.error());
    }
  }
  return locks;
}

// The game's files the uninstall deletes one by one: a game still running, or another program,
// may hold them.
std::vector<FileToFree> files_to_remove(const std::filesystem::path& folder) {
  std::vector<FileToFree> files;
  for (const std::string& name : owned_main_files(folder)) {
    files.push_back({folder / path_from_text(name), name});
  }
  const auto unity = folder / path_from_text(kUnityFolderName);
  for (const std::string& owned : owned_unity_files(unity)) {
    files.push_back({unity / path_from_text(owned), std::string(kUnityFolderName) + "/" + owned});
  }
  if (is_file(folder / path_from_text(kConfigFileName))) {
    files.push_back({folder / path_from_text(kConfigFileName), std::string(kConfigFileName)});
  }
  return files;
}

UninstallResult refuse(UninstallRefusal refusal, const UninstallRequest& request,
                       const UninstallSystem& system) {
  if (system.err != nullptr) {
    *system.err << uninstall_refusal_text(refusal,
                                          visible_text(display_path(folder_path(request.folder))),
                                          request.lang)
                << '\n';
  }
  return UninstallResult{1, {}};
}

}  // namespace

UninstallSystem system_for_uninstall(YesNoQuestion ask) {
  UninstallSystem system;
  system.ask = std::move(ask);
  system.leave_delayed_removal = [](const std::filesystem::path& program,
                                    const std::filesystem::path& folder) {
    // Nothing is left to do if it cannot start: the files are already gone (a bool, no error).
    static_cast<void>(platform::start_delayed_removal(program, folder));
  };
  system.environment = Environment(platform::process_environment());
  system.out = &std::cout;
  system.err = &std::cerr;
  return system;
}

UninstallResult uninstall(const UninstallRequest& request, const UninstallSystem& system) {
  const std::filesystem::path& folder = request.folder;
  if (!is_installation(folder)) return refuse(UninstallRefusal::NotAnInstallation, request, system);
  if (!request.assume_yes) {
    const auto answer = system.ask(setup_text(SetupText::UninstallTitle, request.lang),
                                   setup_text(SetupText::UninstallQuestion, request.lang));
    if (!answer) return refuse(UninstallRefusal::CannotAsk, request, system);
    if (!*answer) return {};
  }
  UninstallResult result;
  std::vector<std::string>& removed = result.removed;
  {
    const auto locks = lock_clients(folder, request.lock_wait);
    if (!locks) return refuse(UninstallRefusal::Busy, request, system);
    const std::vector<FileToFree> files = files_to_remove(folder);
    if (auto free = check_nothing_held(files, {}, {}, system.held_files); !free) {
      if (system.err != nullptr) {
        *system.err << uninstall_held_text(free.error().path, free.error().holders, request.lang)
                    << '\n';
      }
      return UninstallResult{1, {}};
    }
    remove_owned_files(folder, removed);
    remove_launcher_folders(folder, removed);
    remove_unity_client(folder, removed);
    remove_config_files(folder, removed);
  }
  // On Windows a lock file cannot go while its lock is held: its data folder goes now.
  remove_launcher_folders(folder, removed);
  remove_unity_client(folder, removed);
  remove_shortcuts(system.environment, removed);
  ignore_error(unregister_uninstall(system.environment));
  const std::filesystem::path game_folder = folder_path(folder);
  system.leave_delayed_removal(program_to_remove(game_folder, request.program), game_folder);
  if (system.out != nullptr) *system.out << "removed " << removed.size() << " item(s)\n";
  return result;
}

int uninstall(const UninstallRequest& request, YesNoQuestion ask) {
  return uninstall(request, system_for_uninstall(std::move(ask))).exit_code;
}

}  // namespace quarnel
