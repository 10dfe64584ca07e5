#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "common/update_error.h"
#include "config/data_folder.h"
#include "manifest/ed25519.h"

namespace quarnel {

// trusted_key.json: the key an installation checks its releases with once a key handover was
// followed, and the configured key (launcher.json's) it was reached from. A launcher.json that
// names another key since wins: the file then no longer applies.

// The key to check releases with: the stored one when it was reached from `configured`,
// otherwise `configured`. A missing or damaged file counts as none.
Ed25519PublicKey parse_trusted_key(std::string_view text, const Ed25519PublicKey& configured);
Ed25519PublicKey read_trusted_key(const DataFolder& data, const Ed25519PublicKey& configured);

// {"configured":HEX,"key":HEX}
std::string trusted_key_json(const Ed25519PublicKey& configured, const Ed25519PublicKey& trusted);

// Written whole through a temporary file and one rename, so a run cut short anywhere leaves the
// old key or the new one, and the old one still leads to the new by the served handovers.
Result<void, UpdateError> write_trusted_key(const DataFolder& data,
                                            const Ed25519PublicKey& configured,
                                            const Ed25519PublicKey& trusted);

}  // namespace quarnel
