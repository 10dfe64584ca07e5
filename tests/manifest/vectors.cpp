#include "vectors.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "common/file_text.h"
#include "common/text.h"

namespace quarnel::testing {

std::string bytes_of_hex(const std::string& hex) {
  const auto bytes = decode_hex(hex);
  EXPECT_TRUE(bytes) << hex;
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string sha256_hex_of(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr), 1);
  return encode_hex(digest, size);
}

Json load_fixture(const std::string& relative) {
  const auto text = read_file_text(std::string(QUARNEL_FIXTURES) + "/" + relative);
  EXPECT_TRUE(text) << relative;
  if (!text) return {};
  auto json = parse_json(text.value());
  EXPECT_TRUE(json) << relative;
  return json ? std::move(json).value() : Json();
}

}  // namespace quarnel::testing
