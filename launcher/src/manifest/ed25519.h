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

// Whether the signature's S (its second half, little-endian) is below the group order L. One
// whose S is not verifies in some libraries as well as the one with S mod L; refusing it keeps
// signatures from being altered into other valid ones. Checked here as well as in the library,
// so that the rule holds whichever library version the build links.
bool scalar_is_canonical(const Ed25519Signature& signature);

}  // namespace quarnel
