/*
 * Builds signed releases in memory and puts them on a fake transport. A release becomes a payload,
 * whose text is signed and wrapped in an envelope; publish serves the envelope at the manifest
 * address and the files at addresses derived from their hashes. Keys are rebuilt from a hex seed
 * at each use, so no key state is kept between calls. The handover helpers use the same keys to
 * make and serve a statement with two signatures.
 */
#include "fakes/test_release.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "chunked/stage_paths.h"
#include "common/text.h"
#include "manifest/key_handover.h"
#include "manifest/manifest_address.h"
#include "sha256/sha256_file.h"

namespace quarnel::testing {
namespace {

using KeyPointer = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// An Ed25519 private key is exactly 32 raw bytes, so a seed of another length throws here instead
// of giving a null key to the callers.
KeyPointer key_from_seed(const std::string& seed_hex) {
  const auto seed = decode_hex(seed_hex);
  if (!seed || seed->size() != 32) throw std::invalid_argument("seed must be 32 bytes of hex");
  return {EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed->data(), seed->size()),
          &EVP_PKEY_free};
}

Json file_entry(const ReleaseFile& file) {
  Json entry = {{"path", file.path},
                {"sha256", sha256_hex(file.content)},
                {"size", static_cast<std::uint64_t>(file.content.size())}};
  if (file.chunk) {
    entry["chunk"] = *file.chunk;
    Json chunks = Json::array();
    // With 10 bytes of content and pieces of 4, pieces start at 0, 4 and 8, and substr shortens
    // the last to 2 bytes. The piece size is the step, so it must be above zero.
    for (std::size_t start = 0; start < file.content.size(); start += *file.chunk) {
      chunks.push_back(sha256_hex(std::string_view(file.content).substr(start, *file.chunk)));
    }
    entry["chunks"] = chunks;
  }
  return entry;
}

}  // namespace

std::string public_key_hex(const std::string& seed_hex) {
  const KeyPointer key = key_from_seed(seed_hex);
  unsigned char bytes[32];
  std::size_t length = sizeof bytes;
  EVP_PKEY_get_raw_public_key(key.get(), bytes, &length);
  return encode_hex(bytes, length);
}

std::string sign_hex(const std::string& seed_hex, std::string_view message) {
  const KeyPointer key = key_from_seed(seed_hex);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free);
  unsigned char signature[64];
  std::size_t length = sizeof signature;
  // Ed25519 does its own hashing, so no digest is named, and OpenSSL takes the message in a single
  // EVP_DigestSign call, without updates.
  EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get());
  EVP_DigestSign(context.get(), signature, &length,
                 reinterpret_cast<const unsigned char*>(message.data()), message.size());
  return encode_hex(signature, length);
}

std::string handover_statement(const std::string& from_seed, const std::string& to_seed,
                               const std::string& from_signer, const std::string& to_signer) {
  KeyHandover handover;
  const auto from = decode_hex(public_key_hex(from_seed));
  const auto to = decode_hex(public_key_hex(to_seed));
  std::copy(from->begin(), from->end(), handover.from.begin());
  std::copy(to->begin(), to->end(), handover.to.begin());
  // Both signatures cover this one message, which names the keys of the two seeds. Another signer
  // changes a signature but not the stated keys.
  const std::string message = handover_message(handover.from, handover.to);
  const auto from_signature = decode_hex(sign_hex(from_signer, message));
  const auto to_signature = decode_hex(sign_hex(to_signer, message));
  std::copy(from_signature->begin(), from_signature->end(), handover.from_signature.begin());
  std::copy(to_signature->begin(), to_signature->end(), handover.to_signature.begin());
  return handover_text(handover);
}

std::string handover_statement(const std::string& from_seed, const std::string& to_seed) {
  return handover_statement(from_seed, to_seed, from_seed, to_seed);
}

void serve_handover(FakeTransport& transport, const std::string& manifest_url,
                    const std::string& from_seed, const std::string& to_seed) {
  const auto from = decode_hex(public_key_hex(from_seed));
  Ed25519PublicKey key{};
  std::copy(from->begin(), from->end(), key.begin());
  // The address follows from the manifest's address and the old key, not the new one.
  transport.serve(address_beside_manifest(manifest_url, handover_path(key)),
                  handover_statement(from_seed, to_seed));
}

Json TestRelease::payload() const {
  Json root = {{"format", 1}, {"product", "quarnel-of-vormi"}, {"version", version}};
  if (!has_native) return root;
  Json native = {{"package", package}, {"files_url", "native/"}, {"game", game}};
  Json entries = Json::array();
  for (const ReleaseFile& file : files) entries.push_back(file_entry(file));
  native["files"] = entries;
  // The optional keys are left out unless set, so a default release also exercises their absence.
  if (layout == FileLayout::tree) native["layout"] = "tree";
  if (launcher) native["launcher"] = *launcher;
  if (dev) native["dev"] = true;
  root["native"] = native;
  return root;
}

std::string TestRelease::manifest_text(const std::string& seed_hex) const {
  // Dumped once and used twice: the signature covers exactly the bytes that the envelope carries
  // as a string.
  const std::string text = payload().dump();
  const Json envelope = {{"format", "vormi-update-1"},
                         {"payload", text},
                         {"signature", sign_hex(seed_hex, text)},
                         {"key", public_key_hex(seed_hex)}};
  return envelope.dump();
}

void TestRelease::publish(FakeTransport& transport, const std::string& manifest_url,
                          const std::string& seed_hex) const {
  transport.serve(manifest_url, manifest_text(seed_hex));
  for (const ReleaseFile& file : files) {
    // Addressed by content, not by path, so two files with equal content share one address.
    transport.serve(file_address(manifest_url, sha256_hex(file.content)), file.content);
  }
}

}  // namespace quarnel::testing
