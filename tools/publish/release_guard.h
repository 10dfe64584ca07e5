#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "common/result.h"
#include "manifest/native_list.h"
#include "published_folder.h"

namespace quarnel::publish {

// What a release changes against the one its folder holds now, by path.
struct ReleaseChanges {
  std::vector<std::string> added;
  std::vector<std::string> changed;
  std::vector<std::string> removed;
  std::size_t unchanged = 0;
};

ReleaseChanges compare_releases(const std::vector<FileEntry>& before,
                                const std::vector<FileEntry>& after);

// Lines for people: one per kind of change, naming the files.
std::string changes_text(const ReleaseChanges& changes);

// Refuses, unless --force, what would strand players: a version below the current one, the
// current version with other content, or the other client's layout in the same folder.
Result<void, std::string> check_against_current(const ReleaseCommand& release,
                                                const std::optional<CurrentRelease>& current,
                                                const NativePayload* next);

}  // namespace quarnel::publish
