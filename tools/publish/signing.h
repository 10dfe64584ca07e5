#pragma once

#include <cstdint>
#include <string>

#include "common/json.h"
#include "common/kinds.h"
#include "common/result.h"
#include "keys.h"

namespace quarnel::publish {

// The payload document: compact JSON, keys in byte order.
std::string payload_text(std::uint64_t version, const Json& native);

// The envelope around the signed payload, checked by the launcher's own reader under the
// key's public half before it is handed out, so a release the launcher would refuse is never
// written. The error is the launcher's reason.
Result<std::string, std::string> signed_envelope(const SigningKey& key, const std::string& payload,
                                                 FileLayout layout);

}  // namespace quarnel::publish
