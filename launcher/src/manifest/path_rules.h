#pragma once

#include <string_view>

#include "common/result.h"

namespace quarnel {

// A relative path from outside either passes or gets one of these fixed reasons. They are the
// only gate before a path is joined to the game folder, so nothing else cleans paths.
namespace path_reason {
inline constexpr std::string_view kBadFileName = "bad file name";
inline constexpr std::string_view kDeviceName = "device name";
inline constexpr std::string_view kOnlyProgramFiles = "only .exe .dll .pack";
inline constexpr std::string_view kBadPath = "bad path";
inline constexpr std::string_view kTooDeep = "too deep";
inline constexpr std::string_view kBadName = "bad name";
inline constexpr std::string_view kScriptEnding = "script or shortcut ending";
inline constexpr std::string_view kExeOutsideRoot = ".exe only in the root folder";
}  // namespace path_reason

// A plain file name of the main client's folder: 1 to 64 bytes of letters, digits, "-", "."
// and "_", no DOS device, ending in .exe, .dll or .pack.
Result<void, std::string_view> check_file_name(std::string_view name);

// A "/"-separated path of the Unity client's tree: at most 240 bytes and 12 segments, each a
// plain name that may hold spaces, no DOS device, no script ending, programs only in the root.
Result<void, std::string_view> check_tree_path(std::string_view path);

}  // namespace quarnel
