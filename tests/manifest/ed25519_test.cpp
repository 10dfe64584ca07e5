/*
 * Checks verify_ed25519 and scalar_is_canonical against published vectors, long messages and
 * signatures altered on purpose. Fixtures hold hex text, which fixed_of_hex turns into the
 * fixed-size keys and signatures that the verifier takes. A signature is 64 bytes, R and then the
 * scalar S, both little-endian, so the tests that tamper with S work on bytes 32 to 63. Loops over
 * fixtures are paired with a check on the number of entries where an empty or shortened file would
 * otherwise pass unnoticed.
 */
#include "manifest/ed25519.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "vectors.h"

namespace quarnel {
namespace {

using testing::bytes_of_hex;
using testing::load_fixture;

// Gives nothing when the hex does not decode to exactly the size of Fixed, so a short value is not
// padded with zeros and a long one does not run past the array.
template <class Fixed>
std::optional<Fixed> fixed_of_hex(const std::string& hex) {
  const std::string bytes = bytes_of_hex(hex);
  if (bytes.size() != Fixed().size()) return std::nullopt;
  Fixed fixed{};
  std::copy(bytes.begin(), bytes.end(), fixed.begin());
  return fixed;
}

TEST(Ed25519, VerifiesTheRfcVectorsAndNothingAltered) {
  const Json vectors = load_fixture("ed25519/rfc8032_section_7_1.json");
  ASSERT_EQ(vectors.size(), 4u);
  for (const Json& vector : vectors) {
    const auto key = fixed_of_hex<Ed25519PublicKey>(vector["public"]);
    const auto signature = fixed_of_hex<Ed25519Signature>(vector["signature"]);
    const std::string message = bytes_of_hex(vector["message"]);
    ASSERT_TRUE(key && signature);
    const std::string name = vector["name"];
    EXPECT_TRUE(verify_ed25519(*key, message, *signature)) << name;

    EXPECT_FALSE(verify_ed25519(*key, message + "x", *signature)) << name;
    Ed25519Signature flipped = *signature;
    // Byte 63 is the top byte of S, so this moves S by 2^248 and leaves R as it was.
    flipped[63] ^= 0x01;
    EXPECT_FALSE(verify_ed25519(*key, message, flipped)) << name;
    Ed25519PublicKey other = *key;
    other[0] ^= 0x01;
    EXPECT_FALSE(verify_ed25519(other, message, *signature)) << name;
  }
}

// L, the order of the group, little-endian: adding it to S leaves the equation true, so only
// the range check on S refuses the result.
Ed25519Signature with_order_added_to_scalar(Ed25519Signature signature) {
  const std::string order =
      bytes_of_hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  unsigned carry = 0;
  for (std::size_t i = 0; i < 32; ++i) {
    // The cast matters where char is signed: 0xed would otherwise be added as -19 and spoil the
    // carry. With 0x20 in the signature, 0x20 + 0xed = 0x10d stores 0x0d and carries 1 into the
    // next byte.
    const unsigned sum = signature[32 + i] + static_cast<unsigned char>(order[i]) + carry;
    signature[32 + i] = static_cast<std::uint8_t>(sum & 0xFF);
    carry = sum >> 8;
  }
  // No carry is left over: a valid S is below L, and L is below 2^253, so the sum stays below
  // 2^254 and fits in the 32 bytes.
  return signature;
}

TEST(Ed25519, RefusesAScalarNotBelowTheGroupOrder) {
  const Json vectors = load_fixture("ed25519/rfc8032_section_7_1.json");
  for (const Json& vector : vectors) {
    const auto key = fixed_of_hex<Ed25519PublicKey>(vector["public"]);
    const auto signature = fixed_of_hex<Ed25519Signature>(vector["signature"]);
    ASSERT_TRUE(key && signature);
    const Ed25519Signature malleable = with_order_added_to_scalar(*signature);
    // Guards the helper: an unchanged signature would verify, and the refusal below would say
    // nothing about the range of S.
    ASSERT_NE(malleable, *signature);
    EXPECT_FALSE(verify_ed25519(*key, bytes_of_hex(vector["message"]), malleable));
  }
}

// The check of our own, whatever the linked library does: S at and around L.
TEST(Ed25519, TakesOnlyAScalarBelowTheGroupOrder) {
  // L = 2^252 + 27742317777372353535851937790883648493, little-endian.
  const std::string order = "edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010";
  // Builds a signature with R all zero, since only S is under test. Ed25519PublicKey serves merely
  // as a 32-byte holder, and the hex must have 64 digits because the optional is read without a
  // check.
  const auto with_scalar = [](const std::string& hex) {
    const auto scalar = fixed_of_hex<Ed25519PublicKey>(hex);
    Ed25519Signature signature{};
    std::copy(scalar->begin(), scalar->end(), signature.begin() + 32);
    return signature;
  };
  // The top byte comes last, so a comparison has to start from the end. The mixed row is 2^252 -
  // 1: its last byte 0f is below the 10 of L, which settles it although the ff bytes before it are
  // larger.
  const struct {
    const char* what;
    std::string scalar;
    bool canonical;
  } cases[] = {
      {"zero", std::string(64, '0'), true},
      {"L - 1", "ecd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010", true},
      {"L", order, false},
      {"L + 1", "eed3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010", false},
      {"below L in the top byte, above it lower down",
       "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff0f", true},
      {"2^256 - 1", std::string(64, 'f'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scalar_is_canonical(with_scalar(c.scalar)), c.canonical) << c.what;
  }
}

TEST(Ed25519, VerifiesMessagesOfEverySizeAManifestCanHave) {
  // Around 64 KiB, where a verifier that packs the message into one length-limited value breaks,
  // and far beyond it.
  const Json fixture = load_fixture("ed25519/long_messages.json");
  const auto key = fixed_of_hex<Ed25519PublicKey>(fixture["public_key"]);
  ASSERT_TRUE(key);
  ASSERT_EQ(fixture["signatures"].size(), 4u);
  for (const auto& [size_text, signature_hex] : fixture["signatures"].items()) {
    const std::size_t size = std::stoul(size_text);
    std::string message(size, '\0');
    // The fixture stores only sizes and signatures, so this formula must give the very bytes that
    // were signed: 0, 16, 32, 49 and so on. Changing it makes the signatures fail.
    for (std::size_t i = 0; i < size; ++i) message[i] = static_cast<char>((i * 131) >> 3);
    const auto signature = fixed_of_hex<Ed25519Signature>(signature_hex);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(verify_ed25519(*key, message, *signature)) << size;
    std::string altered = message;
    // The last byte is altered, and below it is cut off, so a verifier that ignores the end of a
    // long message is caught. Both need a size of at least 1.
    altered[size - 1] ^= 0x01;
    EXPECT_FALSE(verify_ed25519(*key, altered, *signature)) << size;
    EXPECT_FALSE(verify_ed25519(*key, message.substr(0, size - 1), *signature)) << size;
  }
}

TEST(Ed25519, GivesEveryWycheproofResult) {
  const Json suite = load_fixture("ed25519/wycheproof_ed25519_test.json");
  std::size_t checked = 0;
  std::size_t scalar_cases = 0;
  for (const Json& group : suite["testGroups"]) {
    const auto key = fixed_of_hex<Ed25519PublicKey>(group["publicKey"]["pk"]);
    ASSERT_TRUE(key);
    for (const Json& test : group["tests"]) {
      const std::string signature_bytes = bytes_of_hex(test["sig"]);
      const bool expected = test["result"] == "valid";
      bool verified = false;
      // A signature of another length does not fit the type, so it counts as refused without a
      // call to the verifier.
      if (signature_bytes.size() == 64) {
        Ed25519Signature signature{};
        std::copy(signature_bytes.begin(), signature_bytes.end(), signature.begin());
        verified = verify_ed25519(*key, bytes_of_hex(test["msg"]), signature);
      }
      EXPECT_EQ(verified, expected) << "tcId " << test["tcId"] << ": " << test["comment"];
      const auto& flags = test["flags"];
      if (std::find(flags.begin(), flags.end(), "SignatureMalleability") != flags.end()) {
        EXPECT_FALSE(expected);
        ++scalar_cases;
      }
      ++checked;
    }
  }
  // Proves that no test of the suite was skipped. The next check fails if the flag is no longer
  // found, which would leave the scalar cases unnoticed.
  EXPECT_EQ(checked, suite["numberOfTests"].get<std::size_t>());
  EXPECT_GT(scalar_cases, 0u);
}

}  // namespace
}  // namespace quarnel
