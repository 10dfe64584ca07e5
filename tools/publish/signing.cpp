/*
 * Builds the text that gets signed and the envelope that carries it. The payload is dumped to a
 * string first, and that same string is both signed and stored as a JSON string, so a reader
 * verifies exactly the signed bytes.
 */
#include "signing.h"

#include "common/text.h"
#include "manifest/manifest_envelope.h"
#include "manifest/signed_manifest.h"
#include "published_folder.h"

namespace quarnel::publish {
namespace {

// A bad signature gets a fixed wording that suits the publisher; other refusals keep the reader's
// own text.
std::string refusal_text(const UpdateError& error) {
  if (error.kind == UpdateError::Kind::BadSignature) return "the signature does not verify";
  return error.text;
}

}  // namespace

std::string payload_text(std::uint64_t version, const Json& native) {
  return dump_compact(Json{{"format", kPayloadFormat},
                           {"product", std::string(kProductName)},
                           {"version", version},
                           {"native", native}});
}

Result<std::string, std::string> signed_envelope(const SigningKey& key, const std::string& payload,
                                                 FileLayout layout) {
  const Ed25519PublicKey public_key = key.public_key();
  const Ed25519Signature signature = key.sign(payload);
  std::string envelope =
      dump_compact(Json{{"format", std::string(kEnvelopeFormat)},
                        {"key", encode_hex(public_key.data(), public_key.size())},
                        {"payload", payload},
                        {"signature", encode_hex(signature.data(), signature.size())}});
  // The newline is added before the size test, so it counts towards the limit. It lies outside the
  // payload and does not affect the signature.
  envelope += '\n';
  if (envelope.size() > kMaxManifestBytes) {
    return fail("the manifest would be " + std::to_string(envelope.size()) +
                " bytes; the launcher fetches at most " + std::to_string(kMaxManifestBytes));
  }
  const auto checked = check_manifest(envelope, public_key, layout);
  if (!checked) return fail(refusal_text(checked.error()));
  return envelope;
}

}  // namespace quarnel::publish
