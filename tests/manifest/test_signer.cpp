/*
 * Keeps only the seed and derives keys and signatures from it as hexadecimal text on demand.
 */
#include "test_signer.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "fakes/test_release.h"

namespace quarnel::testing {

TestSigner::TestSigner(std::string seed_hex) : seed_(std::move(seed_hex)) {}

Ed25519PublicKey TestSigner::public_key() const {
  Ed25519PublicKey key{};
  const auto bytes = decode_hex(public_key_hex());
  EXPECT_TRUE(bytes && bytes->size() == key.size());
  // EXPECT does not stop the function, so the length is tested again before copying into the
  // fixed-size array.
  if (bytes && bytes->size() == key.size()) std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

// The qualifier is needed: unqualified, the name would find this member.
std::string TestSigner::public_key_hex() const { return testing::public_key_hex(seed_); }

std::string TestSigner::sign_hex(std::string_view message) const {
  return testing::sign_hex(seed_, message);
}

}  // namespace quarnel::testing
