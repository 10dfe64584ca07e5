#pragma once

#include "common/json.h"

namespace quarnel::manifest_json {

// The member of an object, or nothing when the value is not an object or lacks the key.
inline const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace quarnel::manifest_json
