#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "keys.h"
#include "manifest/handover_chain.h"

namespace quarnel::publish {

// keys/index.json: the keys a folder's handover statements hand over, so that a check of the
// served folder knows every key an installed launcher may still hold. Launchers never read it.
inline constexpr std::string_view kHandoverIndexName = "index.json";
inline constexpr std::string_view kHandoverIndexFormat = "vormi-key-index-1";

std::string key_hex(const Ed25519PublicKey& key);

// The statement that `from` hands over to `to`, signed by both.
std::string signed_handover(const SigningKey& from, const SigningKey& to);

// The keys handed over in the folder's keys/, in byte order of their hexadecimal text.
std::vector<Ed25519PublicKey> handed_over_keys(const std::filesystem::path& folder);

// The keys an index lists; nothing for a text that is no index.
std::vector<Ed25519PublicKey> parse_handover_index(std::string_view text);

// Writes keys/<from>.json and then the index anew, each in one step.
Result<void, std::string> store_handover(const std::filesystem::path& folder,
                                         const Ed25519PublicKey& from,
                                         const std::string& statement);

// Copies every statement of `from_folder` that `to_folder` lacks or holds otherwise, then the
// index; the names of the statements copied.
Result<std::vector<std::string>, std::string> copy_handovers(
    const std::filesystem::path& from_folder, const std::filesystem::path& to_folder);

// The statements of a published folder, as a launcher fetches them beside the manifest.
HandoverFetch folder_handovers(const std::filesystem::path& folder);

// For people, one line without its end: what a release signed by `signer` does to installed
// launchers that hold `before`, given the statements of the folder it is served from.
std::string rotation_text(const Ed25519PublicKey& before, const Ed25519PublicKey& signer,
                          const std::string& manifest_text, FileLayout layout,
                          const HandoverFetch& statements);

}  // namespace quarnel::publish
