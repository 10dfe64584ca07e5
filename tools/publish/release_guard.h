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

// The release about to be served from `folder` (as people know it), compared with what that
// folder serves now.
struct NextRelease {
  std::string folder;
  std::uint64_t version = 0;
  FileLayout layout = FileLayout::flat;
  bool force = false;
  const NativePayload* list = nullptr;  // nothing before the files are hashed
};

// Refuses, unless forced, what would strand players: a version below the current one, the
// current version with other content, or the other client's layout in the same folder.
Result<void, std::string> check_against_current(const NextRelease& next,
                                                const std::optional<CurrentRelease>& current);

// Refuses a signing key other than the one installed launchers check the folder's manifest
// with, unless the change is deliberate (--rotate-key).
Result<void, std::string> check_signing_key(const std::string& folder,
                                            const std::optional<CurrentRelease>& current,
                                            const std::string& key_hex, bool rotate);

}  // namespace quarnel::publish
