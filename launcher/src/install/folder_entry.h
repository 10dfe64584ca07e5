#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace quarnel {

// Whether anything (a file, a folder, a link, even a broken one) stands at the path. A link is
// looked at itself, never followed.
bool anything_at(const std::filesystem::path& path);

// Whether a folder itself (not a link to one) stands at the path.
bool folder_at(const std::filesystem::path& path);

// "path: a folder is in the way of this file": a listed file cannot be checked or installed
// while a folder of its name stands there, and the folder is never moved or deleted for it.
std::string folder_in_the_way(std::string_view relative_path);

// Whether a folder on the way to the path (not the client folder itself) is a link: files moved
// through it would land wherever it points, outside the game folder.
bool link_on_the_way(const std::filesystem::path& client_folder,
                     const std::filesystem::path& relative_path);

// "path: a link is in the way of this file": its folder is a link, which is never followed.
std::string link_in_the_way(std::string_view relative_path);

// "path: system text", the form in which a failed file operation is reported.
std::string path_failure(std::string_view relative_path, const std::error_code& error);

}  // namespace quarnel
