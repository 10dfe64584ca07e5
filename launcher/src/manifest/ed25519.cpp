#include "manifest/ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace quarnel {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

bool verify_ed25519(const Ed25519PublicKey& key, std::string_view message,
                    const Ed25519Signature& signature) {
  const std::unique_ptr<EVP_PKEY, KeyFree> public_key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
  if (!public_key) return false;
  const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  if (!context) return false;
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) != 1) {
    return false;
  }
  // An empty message still needs a valid pointer.
  static const unsigned char kNothing = 0;
  const auto* bytes =
      message.empty() ? &kNothing : reinterpret_cast<const unsigned char*>(message.data());
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), bytes,
                          message.size()) == 1;
}

}  // namespace quarnel
