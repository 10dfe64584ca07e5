#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "manifest/ed25519.h"

namespace quarnel::publish {

// What a published folder holds, as a player's launcher with this public key will see it.
struct VerifyReport {
  std::uint64_t version = 0;
  std::size_t files = 0;
  std::uint64_t bytes = 0;
  std::size_t unlisted = 0;           // files under native/ that the manifest does not list
  std::vector<std::string> problems;  // one line each; none when the folder is good
};

VerifyReport verify_folder(const std::filesystem::path& folder, const Ed25519PublicKey& key);

}  // namespace quarnel::publish
