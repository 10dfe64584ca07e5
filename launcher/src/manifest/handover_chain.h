#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/kinds.h"
#include "common/result.h"
#include "common/update_error.h"
#include "manifest/ed25519.h"
#include "manifest/signed_manifest.h"

namespace quarnel {

// A manifest that verified, and the key that signed it: the trusted key itself, or the key a
// chain of handovers from it led to.
struct TrustedManifest {
  SignedManifest manifest;
  Ed25519PublicKey signer{};
  std::size_t links = 0;  // the handovers followed
};

// Why a manifest was refused: the error the launcher reports, and for people (the publisher's
// tool) which check failed; empty when the manifest's own checks say it all.
struct ManifestRefusal {
  UpdateError error;
  std::string reason;
};

// The handover statement for a key: its text, nothing when none is served, or the error of a
// fetch that failed for another reason.
using HandoverFetch =
    std::function<Result<std::optional<std::string>, UpdateError>(const Ed25519PublicKey& from)>;

// check_manifest under the trusted key; when that fails only because another key signed, the
// handovers from the trusted key are followed, at most kMaxHandoverLinks of them, never to a
// key met before, until a key signs the manifest. A missing or refused statement leaves the
// signature refusal (BadSignature); a statement that could not be fetched gives its error.
Result<TrustedManifest, ManifestRefusal> check_manifest_from(std::string_view body,
                                                             const Ed25519PublicKey& trusted,
                                                             FileLayout layout,
                                                             const HandoverFetch& fetch_statement);

}  // namespace quarnel
