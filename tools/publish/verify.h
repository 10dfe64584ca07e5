#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "manifest/ed25519.h"
#include "manifest/handover_chain.h"
#include "published_folder.h"

namespace quarnel::publish {

// What a published folder holds, as a player's launcher with this public key will see it.
struct VerifyReport {
  std::uint64_t version = 0;
  std::size_t files = 0;
  std::uint64_t bytes = 0;
  std::size_t unlisted = 0;           // files under native/ that the manifest does not list
  std::size_t fetched = 0;            // served: pieces and whole files fetched and hashed
  std::size_t handed_over = 0;        // earlier keys whose handovers lead to the signer
  std::vector<std::string> problems;  // faults that stop players, one line each
  // What players get all the same, later or slower than they could (cache headers, byte
  // ranges); one line each. Only a served release has any.
  std::vector<std::string> advice;
};

// Why players with this key would refuse the envelope, following the handover statements as
// their launcher does, or nothing when they would take it; `list_readable` tells whether its
// file list can still be read. `handed_over` counts a key that took handovers to get there.
std::optional<std::string> signature_problem(const PublishedManifest& manifest,
                                             const Ed25519PublicKey& key,
                                             const HandoverFetch& statements, bool& list_readable,
                                             std::size_t& handed_over);

// The same for every key the folder's statements hand over (the keys installed launchers may
// still hold), apart from the one already checked: one problem per key that would be stranded.
void check_earlier_keys(const PublishedManifest& manifest, const Ed25519PublicKey& checked,
                        const std::vector<Ed25519PublicKey>& earlier,
                        const HandoverFetch& statements, VerifyReport& report);

VerifyReport verify_folder(const std::filesystem::path& folder, const Ed25519PublicKey& key);

}  // namespace quarnel::publish
