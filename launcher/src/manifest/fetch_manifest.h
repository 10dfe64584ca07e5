#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/update_error.h"
#include "config/client_target.h"
#include "manifest/handover_chain.h"
#include "manifest/signed_manifest.h"
#include "net/transport.h"

namespace quarnel {

// The transport's fetch of a small document.
using FetchFn = std::function<Result<std::string, TransferError>(const std::string& url)>;

// The address with the cache-defeating "t=" query of the given second appended.
std::string manifest_request_address(std::string_view address, std::uint64_t seconds);

// Fetches the client's manifest with the current time in the query, then checks it as
// check_manifest_from does, from the client's key, with the handover statements served beside
// the manifest. The errors are Network, Http, NotPublished (the Unity client only: a missing or
// withdrawn release), BadSignature or BadList (list_too_large for a manifest past
// kMaxFetchBytes).
Result<TrustedManifest, UpdateError> fetch_manifest(const ClientTarget& client,
                                                    const FetchFn& fetch);
Result<TrustedManifest, UpdateError> fetch_manifest(const ClientTarget& client,
                                                    const FetchFn& fetch,
                                                    std::uint64_t now_seconds);

}  // namespace quarnel
