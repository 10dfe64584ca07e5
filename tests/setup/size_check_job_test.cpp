/*
 * Checks the job that fetches the release manifest, verifies it and adds up the sizes it lists
 * before an install. Each test publishes a release into a fake transport, and check() runs the
 * size check over it directly on the test's thread. The result is either a SizeDone, with the
 * total and the key the check ended on, or the error. The last test also goes through the threaded
 * start, which delivers the same result over a channel.
 */
#include "setup/size_check_job.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "fakes/fake_transport.h"
#include "fakes/no_thread.h"
#include "fakes/test_release.h"

namespace quarnel {
namespace {

constexpr const char* kManifest = "https://updates.example/main/manifest.json";

class SizeCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config.manifest = kManifest;
    const auto key = decode_hex(testing::public_key_hex(testing::TestRelease::kSeed));
    // std::copy does not check its target, so the length is asserted before the key goes into the
    // fixed array.
    ASSERT_TRUE(key && key->size() == 32);
    std::copy(key->begin(), key->end(), config.public_key.begin());
  }

  SizeResult check() {
    return check_install_size(config,
                              [this](const std::string& url) { return transport.fetch(url); });
  }

  LauncherConfig config;
  FakeTransport transport;
};

TEST_F(SizeCheckTest, AddsUpTheSizesOfEveryListedFile) {
  testing::TestRelease release;
  release.files = {{"Vormi.exe", std::string(1000, 'a')}, {"data.pack", std::string(234, 'b')}};
  release.publish(transport, kManifest);
  const SizeResult result = check();
  ASSERT_TRUE(std::holds_alternative<SizeDone>(result));
  // 1000 + 234 bytes.
  EXPECT_EQ(std::get<SizeDone>(result).total, 1234u);
}

TEST_F(SizeCheckTest, FollowsAHandoverFromTheBuiltInKeyAndReportsWhereItEnded) {
  // 64 hex digits, which make the 32 bytes of an Ed25519 seed.
  const std::string new_seed(64, '5');
  testing::TestRelease release;
  release.files = {{"Vormi.exe", std::string(10, 'a')}};
  release.publish(transport, kManifest, new_seed);
  // The manifest is signed with the new key while the configuration still holds the old one, so
  // without a handover it has to fail.
  ASSERT_TRUE(std::holds_alternative<UpdateError>(check()));  // no handover served yet

  testing::serve_handover(transport, kManifest, testing::TestRelease::kSeed, new_seed);
  const SizeResult result = check();
  ASSERT_TRUE(std::holds_alternative<SizeDone>(result));
  EXPECT_EQ(std::get<SizeDone>(result).total, 10u);
  const auto signer = std::get<SizeDone>(result).signer;
  ASSERT_TRUE(signer);
  // The key reported is the new one and not the one in the configuration; the install needs it to
  // start from there.
  EXPECT_EQ(encode_hex(signer->data(), signer->size()), testing::public_key_hex(new_seed));
}

TEST_F(SizeCheckTest, AManifestWithoutANativeListHasNoTotal) {
  testing::TestRelease release;
  release.has_native = false;
  release.publish(transport, kManifest);
  const SizeResult result = check();
  ASSERT_TRUE(std::holds_alternative<SizeDone>(result));
  // No list means an unknown size, which is kept apart from a total of 0.
  EXPECT_EQ(std::get<SizeDone>(result).total, std::nullopt);
}

TEST_F(SizeCheckTest, FailuresArriveAsTheManifestsError) {
  testing::TestRelease release;
  release.files = {{"Vormi.exe", "x"}};
  release.publish(transport, kManifest);
  config.public_key[0] ^= 1;  // another publisher's key
  SizeResult result = check();
  ASSERT_TRUE(std::holds_alternative<UpdateError>(result));
  EXPECT_EQ(std::get<UpdateError>(result).kind, UpdateError::Kind::BadSignature);

  const FetchFn unreachable = [](const std::string&) -> Result<std::string, TransferError> {
    return fail(TransferError{"cannot start curl: no such file", std::nullopt});
  };
  auto reply = std::make_shared<Channel<SizeResult>>();
  // After the join the answer is already in the channel, so it can be taken without waiting.
  start_size_check(config, unreachable, reply).join();
  auto received = reply->try_receive();
  ASSERT_TRUE(received);
  ASSERT_TRUE(std::holds_alternative<UpdateError>(*received));
  // The transfer error's text is passed on unchanged as a network error.
  EXPECT_EQ(std::get<UpdateError>(*received),
            UpdateError::network("cannot start curl: no such file"));

  // Without a thread the answer comes at once, so the window does not wait for it forever.
  EXPECT_FALSE(start_size_check(config, unreachable, reply, testing::start_no_thread).has_thread());
  received = reply->try_receive();
  ASSERT_TRUE(received);
  EXPECT_EQ(std::get<UpdateError>(*received),
            UpdateError::disk("start the size check: " + testing::kNoThreadReason));
}

}  // namespace
}  // namespace quarnel
