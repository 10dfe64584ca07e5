#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/update_error.h"
#include "manifest/ed25519.h"
#include "manifest/native_list.h"
#include "net/transport.h"

namespace quarnel {

inline constexpr std::string_view kEnvelopeFormat = "vormi-update-1";
inline constexpr std::string_view kProductName = "quarnel-of-vormi";
inline constexpr std::uint64_t kPayloadFormat = 1;

// The manifest after its signature and content have been checked.
struct SignedManifest {
  std::uint64_t version = 0;
  std::optional<NativePayload> native;

  bool operator==(const SignedManifest&) const = default;
};

// The transport's fetch of a small document.
using FetchFn = std::function<Result<std::string, TransferError>(const std::string& url)>;

// The address with the cache-defeating "t=" query of the given second appended.
std::string manifest_request_address(std::string_view address, std::uint64_t seconds);

// Fetches the manifest with the current time in the query, then checks it as below. The
// errors are Network, Http, NotPublished (Unity client only), BadSignature or BadList.
Result<SignedManifest, UpdateError> fetch_manifest(std::string_view address,
                                                   const Ed25519PublicKey& key, bool unity,
                                                   const FetchFn& fetch);
Result<SignedManifest, UpdateError> fetch_manifest(std::string_view address,
                                                   const Ed25519PublicKey& key, bool unity,
                                                   const FetchFn& fetch, std::uint64_t now_seconds);

// Every check of a fetched envelope: its format, the signature of the payload text under the
// configured key, then the payload itself. Nothing of the payload is read before it verified.
Result<SignedManifest, UpdateError> check_manifest(std::string_view body,
                                                   const Ed25519PublicKey& key, bool unity);

// The payload text of an envelope whose signature has already verified.
Result<SignedManifest, UpdateError> read_payload(std::string_view payload, bool unity);

}  // namespace quarnel
