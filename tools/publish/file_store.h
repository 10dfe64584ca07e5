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

// manifest.json, replaced in one step so a server never hands out half of it.
Result<void, std::string> write_manifest(const std::filesystem::path& out,
                                         const std::string& envelope);

}  // namespace quarnel::publish
