#pragma once

#include <cstddef>
#include <vector>

#include "chunked/download_file.h"

namespace quarnel {

// Starting at `first`, fetches the files that follow one another in `entries` and are small
// and unsplit with one transfer, streamed into their whole-file downloads in the stage and
// never past their listed size. Files the stage already holds, whole or in part, are left out.
// A file whose answer fails ends the transfer there; the files after it follow in another
// transfer when the server was heard from. Nothing here counts as verified: download_file then
// hashes each file and fetches alone any that did not arrive right. Returns the index after the
// files it looked at (`first` itself when entries[first] is not small).
std::size_t prefetch_small_files(const DownloadContext& context,
                                 const std::vector<FileEntry>& entries, std::size_t first);

}  // namespace quarnel
