/*
 * Builds an installation in the chosen folder out of the running launcher. Checks that write
 * nothing come first, then the folder, the program and the configuration, where a failure ends the
 * install. The trusted key, the shortcuts and the uninstall entry follow, and their failures are
 * dropped. The job wrapper takes the request and environment over and answers through the shared
 * channel, whether the work ran or could not be started.
 */
#include "setup/first_run_install.h"

#include <limits>

#include "build_settings.h"
#include "common/file_text.h"
#include "common/path_text.h"
#include "common/visible_text.h"
#include "config/data_folder.h"
#include "config/launcher_config.h"
#include "install/trusted_key.h"
#include "platform/files/file_mode.h"
#include "platform/files/file_moves.h"
#include "platform/files/file_sync.h"
#include "setup/folder_check.h"
#include "windows_integration/shortcuts.h"
#include "windows_integration/uninstall_entry.h"

namespace quarnel {
namespace {

UpdateError disk_failure(std::string_view step, const std::error_code& error) {
  return UpdateError::disk(std::string(step) + ": " + system_text(error));
}

// Copies under a second name and then moves, so a copy that breaks off never stands under the
// installed name.
Result<void, UpdateError> put_launcher_in_place(const std::filesystem::path& program,
                                                const std::filesystem::path& installed) {
  std::filesystem::path staging = installed;
  // Appended to the full name, this gives "QuarnelLauncher.exe.new", which is not the
  // "QuarnelLauncher.new" that a staged self-update uses.
  staging += ".new";
  std::error_code error;
  // Overwriting lets a new attempt succeed over a staging file left by one that was cut short.
  std::filesystem::copy_file(program, staging, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) return fail(disk_failure("copy the launcher", error));
  // Where programs need an executable mode the copy must be startable whatever the source had;
  // a failure shows when the launcher is started, so its error code is not kept here.
  static_cast<void>(platform::make_executable(staging));
  static_cast<void>(platform::delete_path(installed));  // usually there is none
  error = platform::move_path(staging, installed);
  if (error) return fail(disk_failure("put the launcher in place", error));
  return {};
}

// Holds only the links that were really made; one that fails is left out without a message.
std::vector<std::filesystem::path> make_shortcuts(const FirstRunRequest& request,
                                                  const std::filesystem::path& installed,
                                                  const std::filesystem::path& folder,
                                                  const Environment& environment) {
  std::vector<std::filesystem::path> made;
  if (request.desktop_shortcut) {
    if (auto link = make_shortcut(desktop_folder(environment), installed, folder)) {
      made.push_back(std::move(*link));
    }
  }
  if (request.start_menu_shortcut) {
    if (auto link = make_shortcut(start_menu_folder(environment), installed, folder)) {
      made.push_back(std::move(*link));
    }
  }
  return made;
}

// The installed program's size in KiB; 0 when it cannot be read.
std::uint32_t size_in_kib(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error) return 0;
  // Rounds down: 5000 bytes give 4, and a file under 1024 bytes gives 0.
  const std::uintmax_t kib = bytes / 1024;
  // The cap applies from 4 TiB up, where the count no longer fits 32 bits.
  return kib > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                         : static_cast<std::uint32_t>(kib);
}

}  // namespace

FirstRunResult run_first_install(const FirstRunRequest& request, const Environment& environment) {
  const std::filesystem::path folder = path_from_text(request.folder);
  // Judges the folder as it is now, whatever an earlier check said. The two noted verdicts pass,
  // since they are only warnings.
  if (is_refused(check_install_folder(request.folder))) {
    return fail(UpdateError::disk(visible_text(display_path(folder)) +
                                  ": not a folder the game can be installed in"));
  }
  const std::string& config_text = request.config_text;
  // Parsed before anything is written, so a bad configuration leaves the disk as it was. The
  // parsed form also supplies the public key compared below.
  const auto config = parse_config(config_text, folder);
  if (!config) return fail(config.error());

  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, error);
  if (error) return fail(disk_failure("create the game folder", error));

  const std::filesystem::path installed = folder / kInstalledProgramName;
  if (auto placed = put_launcher_in_place(request.program, installed); !placed) {
    return fail(placed.error());
  }
  // Writes the text as it came, not the parsed form. The result is an error, so true means
  // failure, the opposite of `placed` above.
  if (const auto written = platform::write_file_durably(folder / kConfigFileName, config_text)) {
    return fail(disk_failure("write launcher.json", written));
  }
  // Without the record the installed launcher follows the same handovers itself, so a failure
  // here costs nothing.
  if (request.signer && *request.signer != config->public_key) {
    const DataFolder data(folder);
    // Created first so that the key has a folder to go into; if that fails, the record is skipped
    // and the install goes on.
    std::filesystem::create_directories(data.path(), error);
    if (!error) ignore_error(write_trusted_key(data, config->public_key, *request.signer));
  }

  FirstRunInstalled result{installed, make_shortcuts(request, installed, folder, environment)};
  // Comes after the copy, because the size entered is read from the installed program.
  ignore_error(register_uninstall(
      environment, {"Quarnel of Vormi", build::kLauncherVersion, "Quarnel of Vormi", folder,
                    installed, size_in_kib(installed)}));
  return result;
}

Job start_first_install(FirstRunRequest request, Environment environment,
                        std::shared_ptr<Channel<FirstRunResult>> reply, const JobStarter& start) {
  // The work owns its request, environment and a share of the channel, since it can outlive this
  // call. Its stop token is ignored: an install that has begun runs to its end.
  return start_job_or(
      start,
      [request = std::move(request), environment = std::move(environment), reply](std::stop_token) {
        reply->send(run_first_install(request, environment));
      },
      [&reply](const std::string& reason) {
        reply->send(fail(UpdateError::disk("start the install: " + reason)));
      });
}

}  // namespace quarnel
