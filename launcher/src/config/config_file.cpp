/*
 * Reads launcher.json under a size limit and turns a failed read into a config error, keeping the
 * too-large case apart from other causes, which carry the system's text.
 */
#include "config/config_file.h"

#include "common/file_text.h"
#include "config/launcher_config.h"

namespace quarnel {

Result<std::string, UpdateError> read_config_file(const std::filesystem::path& folder) {
  auto text = read_file_text(folder / kConfigFileName, kMaxConfigBytes);
  if (text) return std::move(*text);
  if (text.error() == std::errc::file_too_large) {
    return fail(UpdateError::config_too_large(kMaxConfigBytes));
  }
  return fail(UpdateError::config(std::string(kConfigFileName) + ": " + system_text(text.error())));
}

}  // namespace quarnel
