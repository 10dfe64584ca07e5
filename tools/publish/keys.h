#pragma once

#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"
#include "manifest/ed25519.h"

namespace quarnel::publish {

// The publisher's Ed25519 private key.
class SigningKey {
 public:
  static Result<SigningKey, std::string> generate();
  // A PEM file holding an Ed25519 private key (PKCS#8).
  static Result<SigningKey, std::string> load(const std::filesystem::path& file);

  // Writes the key as PEM (PKCS#8) to a file that must not exist yet, readable by its owner
  // only: an existing key is never overwritten.
  Result<void, std::string> save_new(const std::filesystem::path& file) const;

  Ed25519PublicKey public_key() const;
  Ed25519Signature sign(std::string_view message) const;

 private:
  explicit SigningKey(EVP_PKEY* key) : key_(key, EVP_PKEY_free) {}

  std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace quarnel::publish
