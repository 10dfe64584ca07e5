/*
 * Parses a verified payload into a SignedManifest. Format, product and version are checked in that
 * order, then an optional native list goes to read_native, whose text error is wrapped in a
 * BadList.
 */
#include "manifest/manifest_payload.h"

#include "common/json.h"
#include "manifest/json_member.h"

namespace quarnel {

using manifest_json::member;

Result<SignedManifest, UpdateError> read_payload(std::string_view payload_text, FileLayout layout) {
  const auto payload = parse_json(payload_text);
  if (!payload) return fail(UpdateError::bad_list("payload is not JSON"));
  const Json& document = payload.value();

  const Json* format = member(document, "format");
  // A refused value gives an empty optional, which equals no number, so one comparison covers both
  // cases.
  if (format == nullptr || json_u64(*format, U64Rule::digits_only) != kPayloadFormat) {
    return fail(UpdateError::bad_list("unknown payload format"));
  }

  const Json* product = member(document, "product");
  // A valid signature is not enough: the same key may sign for another product.
  if (product == nullptr || !product->is_string() ||
      product->get_ref<const std::string&>() != kProductName) {
    return fail(UpdateError::bad_list("manifest of another product"));
  }

  const Json* version = member(document, "version");
  const auto version_number =
      version != nullptr ? json_u64(*version, U64Rule::digits_only) : std::nullopt;
  if (!version_number || *version_number < 1) return fail(UpdateError::bad_list("bad version"));

  SignedManifest manifest;
  manifest.version = *version_number;
  // The list may be absent, but an explicit null is still a member, and read_native refuses it.
  if (const Json* native = member(document, "native"); native != nullptr) {
    auto list = read_native(*native, layout);
    if (!list) return fail(UpdateError::bad_list(std::move(list).error()));
    manifest.native = std::move(list).value();
  }
  return manifest;
}

}  // namespace quarnel
