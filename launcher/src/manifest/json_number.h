#pragma once

#include <cstdint>
#include <optional>

#include "common/json.h"

namespace quarnel::manifest_json {

// A number written in the document as plain decimal digits that fit in 64 bits. A parsed
// "-0", "1.0" or "1e0" is stored as another kind of number and is refused.
inline std::optional<std::uint64_t> written_u64(const Json& value) {
  if (!value.is_number_unsigned()) return std::nullopt;
  return value.get<std::uint64_t>();
}

// The member of an object, or nothing when the value is not an object or lacks the key.
inline const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace quarnel::manifest_json
