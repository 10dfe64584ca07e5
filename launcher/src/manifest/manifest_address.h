#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// The address of a file served in the manifest's folder: the manifest address without its
// query, fragment and last segment, then "/" and the relative path.
std::string address_beside_manifest(std::string_view manifest_url, std::string_view relative);

}  // namespace quarnel
