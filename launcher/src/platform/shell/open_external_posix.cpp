/*
 * Opens folders and web addresses by handing them to xdg-open, found through PATH and started
 * detached with this process's environment.
 */
#include "platform/process/process.h"
#include "platform/process/program_lookup.h"
#include "platform/process/program_path.h"
#include "platform/shell/open_external.h"

namespace quarnel::platform {
namespace {

bool run_xdg_open(const std::string& argument) {
  const auto opener = find_program("xdg-open");
  if (!opener) return false;
  // True says only that the opener was started; whether it managed to show anything is not known
  // here.
  return start_detached(*opener, {argument}, process_environment(), "/").has_value();
}

}  // namespace

bool open_in_file_manager(const std::filesystem::path& folder) {
  // An absolute path can never be taken for one of the opener's options.
  std::error_code error;
  const auto absolute = std::filesystem::absolute(folder, error);
  if (error) return false;
  return run_xdg_open(absolute.string());
}

bool open_in_browser(std::string_view address) {
  // A leading dash would make xdg-open read the address as an option, so such text is refused, as
  // is an empty one.
  if (address.empty() || address.front() == '-') return false;
  return run_xdg_open(std::string(address));
}

}  // namespace quarnel::platform
