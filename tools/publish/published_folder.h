#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/json.h"
#include "common/result.h"
#include "manifest/native_list.h"

namespace quarnel::publish {

// The largest manifest the launcher fetches.
inline constexpr std::size_t kMaxManifestBytes = 4194304;

// manifest.json of a published folder, as its envelope says, before any signature check.
struct PublishedManifest {
  std::string text;                      // the whole file
  Json envelope;                         // the envelope object
  std::string payload;                   // its payload text
  FileLayout layout = FileLayout::flat;  // tree: the Unity client
};

std::filesystem::path manifest_path(const std::filesystem::path& folder);

// Reads folder/manifest.json; nothing when the folder has none. The error says why the file
// is not a manifest at all.
Result<std::optional<PublishedManifest>, std::string> read_published_manifest(
    const std::filesystem::path& folder);

// The release a published folder holds, read without checking its signature: it serves the
// publisher's own comparisons, never a player.
struct CurrentRelease {
  std::uint64_t version = 0;
  NativePayload native;
  FileLayout layout = FileLayout::flat;
};

// Nothing when the folder holds no manifest.json yet.
Result<std::optional<CurrentRelease>, std::string> read_current_release(
    const std::filesystem::path& folder);

}  // namespace quarnel::publish
