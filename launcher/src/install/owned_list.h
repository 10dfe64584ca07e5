#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "common/update_error.h"
#include "config/data_folder.h"

namespace quarnel {

// owned.json: the relative paths of the files the launcher installed in a client's folder and
// has not removed. The paths are as read: whoever joins one to a folder must first pass it
// through the layout's path rule.
std::vector<std::string> parse_owned(std::string_view text);
std::vector<std::string> read_owned(const DataFolder& data);

// {"files":[...]}
std::string owned_json(const std::vector<std::string>& paths);
// Replaces owned.json.
Result<void, UpdateError> write_owned(const DataFolder& data,
                                      const std::vector<std::string>& paths);

}  // namespace quarnel
