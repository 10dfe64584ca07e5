#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "manifest/native_list.h"

namespace quarnel::publish {

struct StoredFile {
  std::filesystem::path path;  // below the published folder
  std::uint64_t size = 0;
};

// The files below folder/native that are not the stored copy of a file one of the lists names.
Result<std::vector<StoredFile>, std::string> unlisted_stored_files(
    const std::filesystem::path& folder, const std::vector<const NativePayload*>& lists);

// Removes the files, then the folders below native/ that are left empty. The error names the
// first file that could not be removed; the count is of files removed.
Result<std::size_t, std::string> remove_stored_files(const std::filesystem::path& folder,
                                                     const std::vector<StoredFile>& files);

}  // namespace quarnel::publish
