#pragma once

#include <string_view>

#include "common/kinds.h"
#include "common/result.h"
#include "common/update_error.h"
#include "manifest/signed_manifest.h"

namespace quarnel {

// The payload text of an envelope whose signature has already verified.
Result<SignedManifest, UpdateError> read_payload(std::string_view payload, FileLayout layout);

}  // namespace quarnel
