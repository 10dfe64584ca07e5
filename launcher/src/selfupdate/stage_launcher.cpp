#include "selfupdate/stage_launcher.h"

#include "common/file_text.h"
#include "platform/files/atomic_file.h"
#include "platform/files/file_mode.h"
#include "platform/files/file_moves.h"
#include "selfupdate/staged_launcher.h"

namespace quarnel {

Result<void, std::string> stage_new_launcher(const std::filesystem::path& launcher_program,
                                             const std::filesystem::path& verified_file,
                                             const std::string& sha256) {
  // The hash goes first: a program without its hash is refused at the next start.
  const auto written =
      platform::replace_file_atomically(staged_hash_path(launcher_program), sha256 + "\n");
  if (!written) return fail(system_text(written.error().error));

  const std::filesystem::path staged = staged_program_path(launcher_program);
  static_cast<void>(platform::delete_path(staged));  // usually there is none
  if (const std::error_code error = platform::move_path(verified_file, staged)) {
    return fail("cannot stage the new launcher: " + system_text(error));
  }
  // Best effort: on systems with permission bits the next start must be able to run it.
  static_cast<void>(platform::make_executable(staged));
  return {};
}

}  // namespace quarnel
