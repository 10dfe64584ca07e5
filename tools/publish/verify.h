#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "manifest/ed25519.h"
#include "published_folder.h"

namespace quarnel::publish {

// What a published folder holds, as a player's launcher with this public key will see it.
struct VerifyReport {
  std::uint64_t version = 0;
  std::size_t files = 0;
  std::uint64_t bytes = 0;
  std::size_t unlisted = 0;           // files under native/ that the manifest does not list
  std::size_t fetched = 0;            // served: pieces and whole files fetched and hashed
  std::vector<std::string> problems;  // faults that stop players, one line each
  // What players get all the same, later or slower than they could (cache headers, byte
  // ranges); one line each. Only a served release has any.
  std::vector<std::string> advice;
};

// Why players with this key would refuse the envelope, or nothing when they would take it;
// `list_readable` tells whether its file list can still be read.
std::optional<std::string> signature_problem(const PublishedManifest& manifest,
                                             const Ed25519PublicKey& key, bool& list_readable);

VerifyReport verify_folder(const std::filesystem::path& folder, const Ed25519PublicKey& key);

}  // namespace quarnel::publish
