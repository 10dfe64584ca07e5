#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/update_error.h"
#include "manifest/ed25519.h"
#include "manifest/signed_manifest.h"
#include "net/transport.h"

namespace quarnel {

// The transport's fetch of a small document.
using FetchFn = std::function<Result<std::string, TransferError>(const std::string& url)>;

// The address with the cache-defeating "t=" query of the given second appended.
std::string manifest_request_address(std::string_view address, std::uint64_t seconds);

// Fetches the manifest with the current time in the query, then checks it as check_manifest
// does. The errors are Network, Http, NotPublished (Unity client only), BadSignature or BadList.
Result<SignedManifest, UpdateError> fetch_manifest(std::string_view address,
                                                   const Ed25519PublicKey& key, bool unity,
                                                   const FetchFn& fetch);
Result<SignedManifest, UpdateError> fetch_manifest(std::string_view address,
                                                   const Ed25519PublicKey& key, bool unity,
                                                   const FetchFn& fetch, std::uint64_t now_seconds);

}  // namespace quarnel
