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

// Which integers json_u64 takes. The reader stores a document's plain decimal digits as unsigned
// and every number written with a minus sign, "-0" included, as signed.
enum class U64Rule {
  non_negative,  // any integer at or above zero: "-0" reads as 0
  digits_only,   // only plain decimal digits: "-0" is refused
};

// An unsigned 64-bit number stored as a JSON integer (never a fraction, never negative).
std::optional<std::uint64_t> json_u64(const Json& value, U64Rule rule = U64Rule::non_negative);

}  // namespace quarnel
