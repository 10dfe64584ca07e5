/*
 * Deletes files an earlier install recorded but the new list lacks, then replaces the record. Each
 * old path must pass the name comparison, the layout rule and the check for links before it is
 * deleted. With a.dll and b.dll recorded and A.dll in the new list, a.dll stays and b.dll goes.
 */
#include "install/remove_unlisted.h"

#include <set>

#include "common/path_text.h"
#include "common/text.h"
#include "config/data_folder.h"
#include "install/layout_rule.h"
#include "install/owned_list.h"
#include "install/owned_paths.h"
#include "platform/files/file_moves.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// Lower-cased names an old record entry must not be deleted for.
std::set<std::string> kept_names(const fs::path& launcher_program, const NativePayload& native) {
  std::set<std::string> kept;
  for (const FileEntry& file : native.files) kept.insert(ascii_lower(file.path));
  kept.insert(ascii_lower(native.game));
  kept.insert(ascii_lower(display_path(launcher_program.filename())));
  if (native.launcher) kept.insert(ascii_lower(*native.launcher));
  return kept;
}

}  // namespace

std::vector<std::string> remove_unlisted(const ClientTarget& client,
                                         const fs::path& launcher_program,
                                         const NativePayload& native) {
  // Starts with the new list, so its files are owned even if nothing is deleted.
  std::vector<std::string> record;
  for (const FileEntry& file : native.files) record.push_back(file.path);
  const std::set<std::string> kept = kept_names(launcher_program, native);
  const DataFolder data(client.folder);

  std::vector<std::string> deleted;
  for (const std::string& old_path : read_owned(data)) {
    // The rule must pass before the path is joined to the client's folder. A path skipped here or
    // below is not carried over into the new record.
    if (kept.contains(ascii_lower(old_path)) || !passes_layout_rule(client.layout, old_path))
      continue;
    const fs::path relative(old_path);
    if (!is_plain_file_inside(client.folder, relative)) continue;
    // A true result is an error code: the file is still there, so its path stays in the record.
    if (platform::delete_path(client.folder / relative)) {
      record.push_back(old_path);
      continue;
    }
    deleted.push_back(old_path);
    if (client.layout == FileLayout::tree) remove_emptied_folders(client.folder, relative);
  }
  // A record that could not be written leaves the previous one, which names at least as much.
  ignore_error(write_owned(data, record));
  return deleted;
}

}  // namespace quarnel
