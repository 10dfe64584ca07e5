#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "http_probe.h"
#include "manifest/ed25519.h"
#include "verify.h"

namespace quarnel::publish {

// The address of manifest.json for what `verify` was given: the manifest itself, or the folder
// that serves it.
std::string served_manifest_address(const std::string& address);

// Whether `verify` was given a served address rather than a folder.
bool is_served_address(const std::string& target);

// What a served release holds, as a player's launcher with this key receives it: the manifest
// (fresh, signed, served as not to be cached), every file by a HEAD request, and every piece
// (or `sample` of them, spread over the release) by the byte range the launcher asks for,
// hashed. `now` is the Unix time the manifest is asked for with, as the launcher does.
VerifyReport verify_served(const HttpProbe& probe, const std::string& address,
                           const Ed25519PublicKey& key, std::optional<std::uint64_t> sample,
                           std::uint64_t now);

}  // namespace quarnel::publish
