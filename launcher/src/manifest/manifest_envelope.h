#pragma once

#include <string_view>

#include "common/kinds.h"
#include "common/result.h"
#include "common/update_error.h"
#include "manifest/ed25519.h"
#include "manifest/signed_manifest.h"

namespace quarnel {

// Every check of a fetched envelope: its format, the signature of the payload text under the
// configured key, then the payload itself. Nothing of the payload is read before it verified.
Result<SignedManifest, UpdateError> check_manifest(std::string_view body,
                                                   const Ed25519PublicKey& key, FileLayout layout);

}  // namespace quarnel
