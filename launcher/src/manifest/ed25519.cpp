#include "manifest/ed25519.h"

#include <sodium.h>

#include <algorithm>

#include "common/text.h"

namespace quarnel {
namespace {

// L = 2^252 + 27742317777372353535851937790883648493, little-endian like S.
constexpr std::uint8_t kGroupOrder[32] = {
    0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

bool library_ready() {
  // Thread-safe, and harmless once done; below zero only when the library cannot work at all.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

bool scalar_is_canonical(const Ed25519Signature& signature) {
  for (int i = 31; i >= 0; --i) {
    const std::uint8_t byte = signature[32 + static_cast<std::size_t>(i)];
    if (byte != kGroupOrder[i]) return byte < kGroupOrder[i];
  }
  return false;
}

bool verify_ed25519(const Ed25519PublicKey& key, std::string_view message,
                    const Ed25519Signature& signature) {
  if (!scalar_is_canonical(signature) || !library_ready()) return false;
  // The message is hashed as one buffer of any length; an empty one still needs a valid pointer.
  static const unsigned char kNothing = 0;
  const auto* bytes =
      message.empty() ? &kNothing : reinterpret_cast<const unsigned char*>(message.data());
  return crypto_sign_verify_detached(signature.data(), bytes, message.size(), key.data()) == 0;
}

std::optional<Ed25519PublicKey> public_key_from_hex(std::string_view text) {
  const auto bytes = decode_hex(text);
  Ed25519PublicKey key{};
  if (!bytes || bytes->size() != key.size()) return std::nullopt;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

}  // namespace quarnel
