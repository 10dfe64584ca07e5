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

// A public key given as 64 hexadecimal digits, or as a file holding them or a PEM public key
// (openssl pkey -pubout writes one); no private key is needed.
Result<Ed25519PublicKey, std::string> read_public_key(const std::string& hex_or_file);

// The public key as launcher.json carries it: 64 lower-case hexadecimal digits.
std::string public_key_hex(const SigningKey& key);

}  // namespace quarnel::publish
