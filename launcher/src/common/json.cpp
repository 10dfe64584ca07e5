#include "common/json.h"

namespace quarnel {
namespace {

// Nesting depth of arrays and objects, ignoring brackets inside strings. Stops counting once
// the limit is passed, so a hostile document costs one linear scan.
bool nesting_exceeds(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

Result<Json, std::string> parse_json(std::string_view text, std::size_t max_depth) {
  // The reader would take a NUL byte for the end of the text and skip a byte-order mark; strict
  // JSON has neither.
  if (text.find('\0') != std::string_view::npos) return fail(std::string("NUL byte in the text"));
  if (text.starts_with("\xEF\xBB\xBF")) return fail(std::string("byte-order mark before the text"));
  if (nesting_exceeds(text, max_depth)) {
    return fail("nesting deeper than " + std::to_string(max_depth) + " levels");
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    return fail(std::string(error.what()));
  }
}

std::string dump_compact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::uint64_t> json_u64(const Json& value, U64Rule rule) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (rule == U64Rule::non_negative && value.is_number_integer()) {
    const auto signed_value = value.get<std::int64_t>();
    if (signed_value >= 0) return static_cast<std::uint64_t>(signed_value);
  }
  return std::nullopt;
}

}  // namespace quarnel
