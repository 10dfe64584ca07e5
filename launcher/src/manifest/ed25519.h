#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarnel {

using Ed25519PublicKey = std::array<std::uint8_t, 32>;
using Ed25519Signature = std::array<std::uint8_t, 64>;

// Ed25519 as RFC 8032 defines it (SHA-512 inside). A signature whose scalar half is not below
// the group order, or a key that is not a valid point, never verifies.
// A public key written as 64 hexadecimal digits (either letter case); nothing for any other text.
std::optional<Ed25519PublicKey> public_key_from_hex(std::string_view text);

bool verify_ed25519(const Ed25519PublicKey& key, std::string_view message,
                    const Ed25519Signature& signature);

}  // namespace quarnel
