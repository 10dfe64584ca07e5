/*
 * Collects what a folder serves now and what it served before, by reading manifest.json and then
 * the copies in its history folder. The current release sits first throughout, and its version is
 * the bound that older copies must stay below. Callers that keep only some releases cut the
 * ordered list from the end.
 */
#include "release_history.h"

#include <algorithm>

#include "common/file_text.h"
#include "file_store.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

// A folder without a history gives an empty list, not an error. The paths come in whatever order
// the system lists them.
Result<std::vector<fs::path>, std::string> history_files(const fs::path& folder) {
  std::vector<fs::path> files;
  const fs::path history = history_folder(folder);
  std::error_code error;
  if (!fs::exists(history, error)) return files;
  for (fs::directory_iterator it(history, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  // A failed step ends the loop as the end of the folder does; this check tells a listing cut
  // short from a complete one.
  if (error) return fail("cannot list " + history.string() + ": " + system_text(error));
  return files;
}

}  // namespace

Result<std::vector<CurrentRelease>, std::string> served_releases(const fs::path& folder) {
  const auto current = read_current_release(folder);
  if (!current) return fail(current.error());
  std::vector<CurrentRelease> releases;
  if (!current.value()) return releases;
  releases.push_back(*current.value());
  const auto files = history_files(folder);
  if (!files) return fail(files.error());
  for (const fs::path& file : files.value()) {
    const auto release = read_release_file(file);
    if (!release) return fail(release.error() + ": move it out of the history, or repair it");
    // Copies with the current version or a higher one are left out. With 5 current and 3, 5, 6, 4
    // in the history, the result is 5, 4, 3. A file that is gone by the time it is read gives no
    // release and is passed over.
    if (release.value() && release.value()->version < releases.front().version) {
      releases.push_back(*release.value());
    }
  }
  // Sorting starts behind the current release, which is why the list must not be empty here.
  std::stable_sort(
      releases.begin() + 1, releases.end(),
      [](const CurrentRelease& a, const CurrentRelease& b) { return a.version > b.version; });
  return releases;
}

std::vector<CurrentRelease> newest_releases(std::vector<CurrentRelease> releases,
                                            std::size_t keep) {
  // Never grows the list: keeping 0 of three releases leaves one, keeping 9 leaves three, and an
  // empty list stays empty.
  releases.resize(std::min(releases.size(), std::max<std::size_t>(keep, 1)));
  return releases;
}

}  // namespace quarnel::publish
