#include "manifest/ed25519.h"

#include <gcrypt.h>

#include <climits>
#include <memory>

#include "selfupdate/hash/crypto_library.h"

namespace quarnel {
namespace {

struct ExpressionFree {
  void operator()(gcry_sexp* expression) const { gcry_sexp_release(expression); }
};
using Expression = std::unique_ptr<gcry_sexp, ExpressionFree>;

// L = 2^252 + 27742317777372353535851937790883648493, little-endian like S.
constexpr std::uint8_t kGroupOrder[32] = {
    0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

// A signature whose S is not below L verifies as well as the one with S mod L; refusing it keeps
// signatures from being altered into other valid ones.
bool scalar_is_canonical(const Ed25519Signature& signature) {
  for (int i = 31; i >= 0; --i) {
    const std::uint8_t byte = signature[32 + static_cast<std::size_t>(i)];
    if (byte != kGroupOrder[i]) return byte < kGroupOrder[i];
  }
  return false;
}

Expression build(const char* format, auto... arguments) {
  gcry_sexp_t expression = nullptr;
  if (gcry_sexp_build(&expression, nullptr, format, arguments...) != 0) return nullptr;
  return Expression(expression);
}

}  // namespace

bool verify_ed25519(const Ed25519PublicKey& key, std::string_view message,
                    const Ed25519Signature& signature) {
  if (!scalar_is_canonical(signature) || message.size() > INT_MAX) return false;
  ensure_crypto_library();
  const Expression public_key = build("(public-key (ecc (curve Ed25519) (flags eddsa) (q %b)))",
                                      static_cast<int>(key.size()), key.data());
  const Expression signature_value =
      build("(sig-val (eddsa (r %b) (s %b)))", 32, signature.data(), 32, signature.data() + 32);
  // An empty message still needs a valid pointer.
  static const char kNothing = 0;
  const Expression data =
      build("(data (flags eddsa) (hash-algo sha512) (value %b))", static_cast<int>(message.size()),
            message.empty() ? &kNothing : message.data());
  if (!public_key || !signature_value || !data) return false;
  return gcry_pk_verify(signature_value.get(), data.get(), public_key.get()) == 0;
}

}  // namespace quarnel
