#include "test_signer.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>

#include "common/text.h"
#include "vectors.h"

namespace quarnel::testing {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::unique_ptr<EVP_PKEY, KeyFree> private_key(const std::string& seed) {
  return std::unique_ptr<EVP_PKEY, KeyFree>(EVP_PKEY_new_raw_private_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(seed.data()), seed.size()));
}

}  // namespace

TestSigner::TestSigner(std::string seed_hex) : seed_(bytes_of_hex(seed_hex)) {}

Ed25519PublicKey TestSigner::public_key() const {
  Ed25519PublicKey key{};
  std::size_t length = key.size();
  const auto pkey = private_key(seed_);
  EXPECT_EQ(EVP_PKEY_get_raw_public_key(pkey.get(), key.data(), &length), 1);
  return key;
}

std::string TestSigner::public_key_hex() const {
  const Ed25519PublicKey key = public_key();
  return encode_hex(key.data(), key.size());
}

std::string TestSigner::sign_hex(std::string_view message) const {
  const auto pkey = private_key(seed_);
  const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  Ed25519Signature signature{};
  std::size_t length = signature.size();
  EXPECT_EQ(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, pkey.get()), 1);
  EXPECT_EQ(EVP_DigestSign(context.get(), signature.data(), &length,
                           reinterpret_cast<const unsigned char*>(message.data()), message.size()),
            1);
  return encode_hex(signature.data(), signature.size());
}

}  // namespace quarnel::testing
