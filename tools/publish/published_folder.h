#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/json.h"
#include "common/result.h"
#include "manifest/ed25519.h"
#include "manifest/native_list.h"

namespace quarnel::publish {

// The largest manifest the launcher fetches.
inline constexpr std::size_t kMaxManifestBytes = 4194304;

// manifest.json of a published folder, as its envelope says, before any signature check.
struct PublishedManifest {
  std::string text;                      // the whole file
  Json envelope;                         // the envelope object
  std::string payload;                   // its payload text
  FileLayout layout = FileLayout::flat;  // tree: the Unity client
};

std::filesystem::path manifest_path(const std::filesystem::path& folder);

// A manifest's text as its envelope says; `name` names it in the error.
Result<PublishedManifest, std::string> parse_published_manifest(std::string text,
                                                                const std::string& name);

// Reads a manifest file; nothing when there is none. The error says why the file is not a
// manifest at all.
Result<std::optional<PublishedManifest>, std::string> read_manifest_file(
    const std::filesystem::path& path);

// folder/manifest.json.
Result<std::optional<PublishedManifest>, std::string> read_published_manifest(
    const std::filesystem::path& folder);

// The release a published folder holds, read without checking its signature: it serves the
// publisher's own comparisons, never a player.
struct CurrentRelease {
  std::uint64_t version = 0;
  NativePayload native;
  FileLayout layout = FileLayout::flat;
  // The public key (lower-case hex) that the envelope names and whose signature verifies;
  // nothing when the signature does not hold under the key it names.
  std::optional<std::string> signer;
};

// The signer of a release as a key; nothing without a release or a signer.
std::optional<Ed25519PublicKey> signer_key(const std::optional<CurrentRelease>& release);

// The release of one manifest file; nothing when there is no such file.
Result<std::optional<CurrentRelease>, std::string> read_release_file(
    const std::filesystem::path& path);

// Nothing when the folder holds no manifest.json yet.
Result<std::optional<CurrentRelease>, std::string> read_current_release(
    const std::filesystem::path& folder);

}  // namespace quarnel::publish
