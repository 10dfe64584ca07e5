// SHA-256 through OpenSSL, apart from the launcher's own hashing (which uses libgcrypt), so that
// the tests of the publisher check its digests against a second implementation.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "common/text.h"
#include "vectors.h"

namespace quarnel::testing {

std::string sha256_hex_of(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr), 1);
  return encode_hex(digest, size);
}

}  // namespace quarnel::testing
