/*
 * Takes a fetched envelope apart and passes its payload to read_payload only once the signature
 * has verified. Faults of form become BadList errors and faults of the signature BadSignature.
 * check_manifest_from depends on that split, since it follows handovers only after a BadSignature.
 */
#include "manifest/manifest_envelope.h"

#include <algorithm>

#include "common/json.h"
#include "common/text.h"
#include "manifest/json_member.h"
#include "manifest/manifest_payload.h"

namespace quarnel {

using manifest_json::member;
namespace {

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> hex_of_length(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto bytes = decode_hex(value.get_ref<const std::string&>());
  // Another length is refused, not padded or cut, so the copy below fills the array exactly.
  if (!bytes || bytes->size() != N) return std::nullopt;
  std::array<std::uint8_t, N> fixed{};
  std::copy(bytes->begin(), bytes->end(), fixed.begin());
  return fixed;
}

bool has_envelope_format(const Json& envelope) {
  if (!envelope.is_object() || envelope.empty()) return false;
  const Json* format = member(envelope, "format");
  return format != nullptr && format->is_string() &&
         format->get_ref<const std::string&>() == kEnvelopeFormat;
}

}  // namespace

Result<SignedManifest, UpdateError> check_manifest(std::string_view body,
                                                   const Ed25519PublicKey& key, FileLayout layout) {
  const auto envelope = parse_json(body);
  if (!envelope) return fail(UpdateError::bad_list("not JSON"));
  if (!has_envelope_format(envelope.value())) {
    return fail(UpdateError::bad_list("unknown manifest format"));
  }

  const Json* payload = member(envelope.value(), "payload");
  if (payload == nullptr || !payload->is_string() ||
      payload->get_ref<const std::string&>().empty()) {
    return fail(UpdateError::bad_list("no payload"));
  }

  const Json* signature_text = member(envelope.value(), "signature");
  const auto signature =
      signature_text != nullptr ? hex_of_length<64>(*signature_text) : std::nullopt;
  // A missing or malformed signature counts like a wrong one, so the caller still looks for a
  // handover.
  if (!signature) return fail(UpdateError::bad_signature());

  // The envelope may name its signer; a different signer is refused before any verification.
  if (const Json* named_key = member(envelope.value(), "key");
      named_key != nullptr && named_key->is_string()) {
    // This member is not covered by the signature, so it can only bring an earlier refusal; the
    // verification below still decides.
    const auto named = hex_of_length<32>(*named_key);
    if (!named || *named != key) return fail(UpdateError::bad_signature());
  }

  // The payload is a JSON string, not a nested object: the same text is verified and then parsed,
  // so spacing and key order cannot shift between the two steps.
  const std::string& payload_text = payload->get_ref<const std::string&>();
  if (!verify_ed25519(key, payload_text, *signature)) return fail(UpdateError::bad_signature());
  return read_payload(payload_text, layout);
}

}  // namespace quarnel
