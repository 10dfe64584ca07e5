/*
 * Finds the key that signed a manifest, starting from the trusted one. The body is checked under
 * the current key; a bad signature makes the loop fetch that key's statement, check it, step to
 * the key it names and check the body again. Trust thus passes only from a key already reached.
 */
#include "manifest/handover_chain.h"

#include <algorithm>
#include <vector>

#include "common/text.h"
#include "manifest/key_handover.h"
#include "manifest/manifest_envelope.h"

namespace quarnel {
namespace {

std::string hex(const Ed25519PublicKey& key) { return encode_hex(key.data(), key.size()); }

ManifestRefusal signature_refused(std::string reason) {
  return {UpdateError::bad_signature(), std::move(reason)};
}

}  // namespace

Result<TrustedManifest, ManifestRefusal> check_manifest_from(std::string_view body,
                                                             const Ed25519PublicKey& trusted,
                                                             FileLayout layout,
                                                             const HandoverFetch& fetch_statement) {
  auto checked = check_manifest(body, trusted, layout);
  if (checked) return TrustedManifest{std::move(checked).value(), trusted, 0};
  // Any other refusal is final: a broken envelope or a malformed payload is not mended by trying
  // another key.
  if (checked.error().kind != UpdateError::Kind::BadSignature) {
    return fail(ManifestRefusal{std::move(checked).error(), {}});
  }

  // Starts with the trusted key, so a chain A to B to A is refused as well as a loop among later
  // keys.
  std::vector<Ed25519PublicKey> met{trusted};
  Ed25519PublicKey current = trusted;
  // With a limit of 4, at most four statements are fetched and the body is checked at most five
  // times, counting the check above.
  for (std::size_t links = 1; links <= kMaxHandoverLinks; ++links) {
    auto statement = fetch_statement(current);
    if (!statement) return fail(ManifestRefusal{std::move(statement).error(), {}});
    if (!statement.value()) {
      return fail(signature_refused("the manifest is not signed by " + hex(current) +
                                    ", and no statement hands it over (" + handover_path(current) +
                                    " is not served)"));
    }
    const auto next = check_handover(*statement.value(), current);
    if (!next) return fail(signature_refused(handover_path(current) + ": " + next.error()));
    if (std::find(met.begin(), met.end(), next.value()) != met.end()) {
      return fail(signature_refused(handover_path(current) + ": hands over to " +
                                    hex(next.value()) + ", met before in the chain (a loop)"));
    }
    met.push_back(next.value());
    current = next.value();
    checked = check_manifest(body, current, layout);
    // `links` is 1 when the key named by the trusted key's own statement signed the manifest.
    if (checked) return TrustedManifest{std::move(checked).value(), current, links};
    if (checked.error().kind != UpdateError::Kind::BadSignature) {
      return fail(ManifestRefusal{std::move(checked).error(), {}});
    }
  }
  // Reached only when every statement up to the limit was valid and none of their keys had signed.
  return fail(signature_refused("the manifest is not signed by any key within " +
                                std::to_string(kMaxHandoverLinks) + " handovers of " +
                                hex(trusted)));
}

}  // namespace quarnel
