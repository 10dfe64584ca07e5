#pragma once

#include <string>
#include <string_view>

#include "manifest/ed25519.h"

namespace quarnel::testing {

// Signs with the Ed25519 key made from a 32-byte seed given as hexadecimal text.
class TestSigner {
 public:
  explicit TestSigner(std::string seed_hex);

  Ed25519PublicKey public_key() const;
  std::string public_key_hex() const;
  // Lower-case hexadecimal text of the 64-byte signature.
  std::string sign_hex(std::string_view message) const;

 private:
  std::string seed_;
};

// The secret key of the first RFC 8032 vector, and a second, unrelated one.
inline constexpr const char* kSeedA =
    "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";
inline constexpr const char* kSeedB =
    "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb";

}  // namespace quarnel::testing
