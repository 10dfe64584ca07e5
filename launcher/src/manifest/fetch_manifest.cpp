/*
 * Downloads the signed manifest and has it checked, fetching handover statements only when the
 * check asks for one. The shorter overload supplies the current time and calls the other, whose
 * request address depends on its arguments alone. Failed transfers of both kinds of document
 * become update errors through transfer_failure.
 */
#include "manifest/fetch_manifest.h"

#include <chrono>

#include "manifest/key_handover.h"
#include "manifest/manifest_address.h"

namespace quarnel {
namespace {

constexpr std::uint16_t kNotFound = 404;
constexpr std::uint16_t kGone = 410;

std::uint64_t unix_seconds_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  // A clock set before 1970 counts as 0; a negative count cast to unsigned would become a huge
  // number.
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// The order of the tests matters: an oversized body and a refused redirect are reported as such
// even when a status is present.
UpdateError transfer_failure(const TransferError& error, ClientKind client) {
  // Whether the server announced the length or just kept sending: the list is not usable.
  if (error.too_large) return UpdateError::list_too_large(kMaxFetchBytes);
  if (error.insecure_redirect) {
    return UpdateError::network(error.message).because(UpdateError::Cause::insecure_redirect);
  }
  if (!error.http_status) return UpdateError::network(error.message);
  const std::uint16_t status = *error.http_status;
  // For the Unity client a missing manifest means that no release is out; for other clients it
  // stays an HTTP error.
  if (client == ClientKind::unity && (status == kNotFound || status == kGone))
    return UpdateError::not_published();
  return UpdateError::http(status);
}

// A statement that is not there (404 or 410) means no handover; a body past the bound is no
// statement the launcher reads.
Result<std::optional<std::string>, UpdateError> fetch_handover(const ClientTarget& client,
                                                               const FetchFn& fetch,
                                                               const Ed25519PublicKey& from) {
  auto body = fetch(address_beside_manifest(client.manifest, handover_path(from)));
  if (body) return std::optional<std::string>(std::move(body).value());
  const TransferError& error = body.error();
  if (error.http_status && (*error.http_status == kNotFound || *error.http_status == kGone)) {
    return std::optional<std::string>();
  }
  // Caught before transfer_failure, which would report a manifest list that is too large.
  if (error.too_large) return fail(UpdateError::bad_signature());
  // The client kind matters only for 404 and 410, which have returned above, so `main` serves for
  // every client.
  return fail(transfer_failure(error, ClientKind::main));
}

}  // namespace

std::string manifest_request_address(std::string_view address, std::uint64_t seconds) {
  std::string request(address);
  // With 7 seconds, "m.json" becomes "m.json?t=7" and "m.json?x=1" becomes "m.json?x=1&t=7".
  request += address.find('?') != std::string_view::npos ? "&t=" : "?t=";
  request += std::to_string(seconds);
  return request;
}

Result<TrustedManifest, UpdateError> fetch_manifest(const ClientTarget& client,
                                                    const FetchFn& fetch) {
  return fetch_manifest(client, fetch, unix_seconds_now());
}

Result<TrustedManifest, UpdateError> fetch_manifest(const ClientTarget& client,
                                                    const FetchFn& fetch,
                                                    std::uint64_t now_seconds) {
  auto body = fetch(manifest_request_address(client.manifest, now_seconds));
  if (!body) return fail(transfer_failure(body.error(), client.client));
  // The callback borrows `client` and `fetch`; check_manifest_from calls it only before returning
  // and does not keep it.
  auto checked = check_manifest_from(
      body.value(), client.public_key, client.layout,
      [&](const Ed25519PublicKey& from) { return fetch_handover(client, fetch, from); });
  // Only the error goes on to the caller; the reason written for people is dropped.
  if (!checked) return fail(std::move(checked).error().error);
  return std::move(checked).value();
}

}  // namespace quarnel
