#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "release_layout.h"

namespace quarnel::publish {

// Where the launcher looks for a listed file: native/, the first two digits of its SHA-256,
// then the whole SHA-256, below the folder of the manifest.
std::filesystem::path stored_file_path(const std::filesystem::path& out, const std::string& sha256);

// Copies every file into the store, unless an identical copy is there already. A copy whose
// content differs from its listed SHA-256 (the source changed meanwhile) is refused.
Result<void, std::string> store_files(const std::filesystem::path& out,
                                      const std::vector<SourceFile>& files);

// The local record of the releases a folder has served: history/VERSION.json, a copy of each
// manifest.json. It stays with the publisher; prune reads it to keep earlier releases.
std::filesystem::path history_folder(const std::filesystem::path& out);

// manifest.json, replaced in one step so a server never hands out half of it, after its copy
// went into the history.
Result<void, std::string> write_manifest(const std::filesystem::path& out,
                                         const std::string& envelope, std::uint64_t version);

}  // namespace quarnel::publish
