#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel {

using Json = nlohmann::json;

inline constexpr std::size_t kMaxJsonDepth = 128;

// Strict standard JSON: one value, white space around it allowed, UTF-8 strings, nesting no
// deeper than max_depth. The error is a short description of the fault.
Result<Json, std::string> parse_json(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

// Compact text, object keys in byte order, non-ASCII kept as UTF-8.
std::string dump_compact(const Json& value);

// An unsigned 64-bit number stored as a JSON integer (never a fraction, never negative).
std::optional<std::uint64_t> json_u64(const Json& value);

}  // namespace quarnel
