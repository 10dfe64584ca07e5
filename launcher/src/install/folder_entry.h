#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace quarnel {

// Whether anything (a file, a folder, a link, even a broken one) stands at the path. A link is
// looked at itself, never followed.
bool anything_at(const std::filesystem::path& path);

// "path: system text", the form in which a failed file operation is reported.
std::string path_failure(std::string_view relative_path, const std::error_code& error);

}  // namespace quarnel
