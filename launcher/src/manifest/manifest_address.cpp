/*
 * Cuts off the query and fragment first, because a slash inside them would otherwise pass for the
 * end of the folder.
 */
#include "manifest/manifest_address.h"

namespace quarnel {

std::string address_beside_manifest(std::string_view manifest_url, std::string_view relative) {
  std::string_view base = manifest_url.substr(0, manifest_url.find_first_of("?#"));
  if (const std::size_t slash = base.rfind('/'); slash != std::string_view::npos) {
    base = base.substr(0, slash);
  }
  return std::string(base) + "/" + std::string(relative);
}

}  // namespace quarnel
