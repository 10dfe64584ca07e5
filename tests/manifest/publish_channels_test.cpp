/*
 * Runs the publisher program as a separate process and judges it by exit code, printed text and
 * the files it leaves in a live and a staging folder. publish() writes a small source folder and
 * releases it, and the helpers below it read back which version and key the live manifest carries
 * and where a content is stored. The tests build on that to cover key rotation with and without a
 * handover, promotion from staging to live, and pruning of old releases. Steps within a test
 * depend on the folders left by the steps before, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manifest/manifest_envelope.h"
#include "publish_fixture.h"
#include "vectors.h"

namespace quarnel {
namespace {

// Releases into a live folder (out) and a staging folder, with a second key at hand.
class PublishChannelsTest : public PublishTest {
 protected:
  // The base set-up runs first, then the second key pair is made. A failed ASSERT here keeps the
  // test body from running, so tests can rely on other_key() and other_hex_.
  void SetUp() override {
    PublishTest::SetUp();
    const auto other = run(kPublisher, {"keygen", "--out", other_key().string()});
    ASSERT_EQ(other.exit_code, 0) << other.errors;
    // A public key of 32 bytes is 64 hexadecimal digits, and keygen prints them at the start of
    // its output. The cut drops what follows, such as the line end.
    other_hex_ = other.output.substr(0, 64);
  }

  fs::path other_key() const { return folder_.path() / "other.pem"; }
  fs::path staging() const { return folder_.path() / "staging"; }

  // Release N: a game program that changes every release and a file that never does.
  platform::ProcessOutcome publish(unsigned version, const fs::path& into,
                                   std::vector<std::string> extra = {}, const fs::path& key = {}) {
    // Both files are written again on each call, so a refused publish still leaves its sources in
    // src. The game's text depends on the version and base.pack's does not, which is why change
    // lists and prune tests can count on one changed file per release.
    folder_.write("src/Vormi.exe", game_content(version));
    folder_.write("src/base.pack", "shared data");
    // The version doubles as the package number, and an empty key means the fixture's own
    // key_file().
    std::vector<std::string> arguments = {"release",
                                          "--key",
                                          (key.empty() ? key_file() : key).string(),
                                          "--src",
                                          src().string(),
                                          "--out",
                                          into.string(),
                                          "--version",
                                          std::to_string(version),
                                          "--package",
                                          std::to_string(version),
                                          "--game",
                                          "Vormi.exe"};
    // Extra options go after the fixed ones, so a test can add --force, --live or --rotate-key
    // without repeating the rest.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return run(kPublisher, arguments);
  }

  static std::string game_content(unsigned version) {
    return "game build " + std::to_string(version);
  }

  // Stored files are named by the SHA-256 of their content, inside a folder named by its first two
  // digits. Contents of two releases therefore lie side by side, and a test can ask for an old
  // release's file by rebuilding its text.
  static fs::path stored_copy(const fs::path& folder, const std::string& content) {
    const std::string sha = testing::sha256_hex_of(content);
    return folder / "native" / sha.substr(0, 2) / sha;
  }

  // Checks the live manifest under the key it names itself. A result above 0 means the manifest is
  // whole and correctly signed, but not by whom, so tests that care about the signer also compare
  // signer_of_live(). Every failure gives 0, which no test here publishes as a version.
  std::uint64_t live_version() const {
    Ed25519PublicKey key{};
    const auto bytes = decode_hex(signer_of_live());
    // The size is compared before the copy, since the copy writes into an array of fixed length. A
    // manifest without a key field ends here too.
    if (!bytes || bytes->size() != key.size()) return 0;
    std::copy(bytes->begin(), bytes->end(), key.begin());
    const auto manifest = check_manifest(manifest_text(), key, FileLayout::flat);
    return manifest ? manifest->version : 0;
  }

  std::string signer_of_live() const {
    const std::string text = manifest_text();
    // The search text is 7 characters long, hence the + 7 to reach the first digit. It expects no
    // space after the colon, so a manifest written with indentation would yield an empty signer.
    const std::size_t at = text.find("\"key\":\"");
    return at == std::string::npos ? "" : text.substr(at + 7, 64);
  }

  std::string other_hex_;
};

TEST_F(PublishChannelsTest, AnotherKeyIsRefusedNamingBothKeysUnlessTheRotationIsDeliberate) {
  ASSERT_EQ(publish(3, out()).exit_code, 0);
  // Kept to show that the refusal leaves the manifest as it was, byte for byte.
  const std::string before = manifest_text();

  const auto refused = publish(4, out(), {}, other_key());
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.errors.find("is signed by the key " + public_hex_), std::string::npos)
      << refused.errors;
  EXPECT_NE(refused.errors.find("would be signed by the key " + other_hex_), std::string::npos)
      << refused.errors;
  EXPECT_NE(refused.errors.find("pass --rotate-key"), std::string::npos) << refused.errors;
  EXPECT_EQ(manifest_text(), before);
  // The refusal has to come before any file is stored: the content of release 4 must not appear in
  // the live folder.
  EXPECT_FALSE(fs::exists(stored_copy(out(), game_content(4))));
  // --force is about versions and does not let another key through.
  EXPECT_EQ(publish(4, out(), {"--force"}, other_key()).exit_code, 1);

  const auto rotated = publish(4, out(), {"--rotate-key"}, other_key());
  ASSERT_EQ(rotated.exit_code, 0) << rotated.errors;
  EXPECT_EQ(signer_of_live(), other_hex_);
  EXPECT_EQ(live_version(), 4u);
  // From now on the new key is the folder's key.
  EXPECT_EQ(publish(5, out(), {}, other_key()).exit_code, 0);
  // Version 6 is above the live 5, so the version rule cannot be the cause; the first key is now
  // the foreign one.
  EXPECT_EQ(publish(6, out()).exit_code, 1);
}

// Builds a chain of three keys, public_hex_ to other_hex_ to third_hex, and verifies it from
// different starting points. The wrong uses of --old-key come first, while the folder still has
// its first signer.
TEST_F(PublishChannelsTest, AHandoverFromTheOldKeyIsWrittenAndVerifyFollowsItFromEveryEarlierKey) {
  const fs::path third_key = folder_.path() / "third.pem";
  const auto third = run(kPublisher, {"keygen", "--out", third_key.string()});
  ASSERT_EQ(third.exit_code, 0) << third.errors;
  const std::string third_hex = third.output.substr(0, 64);
  const auto verify = [this](const std::string& key_hex) {
    return run(kPublisher, {"verify", out().string(), "--public-key", key_hex});
  };
  ASSERT_EQ(publish(3, out()).exit_code, 0);

  // The old key must be the one installed launchers hold, and another key than the new one.
  const auto not_rotating = publish(4, out(), {"--old-key", key_file().string()}, other_key());
  EXPECT_NE(not_rotating.errors.find("goes with --rotate-key"), std::string::npos);
  const auto same =
      publish(4, out(), {"--rotate-key", "--old-key", other_key().string()}, other_key());
  EXPECT_NE(same.errors.find("the same key"), std::string::npos) << same.errors;
  // The third key is neither the new signer nor the one that signed the live release, so a
  // handover from it would help no installed launcher.
  const auto stranger =
      publish(4, out(), {"--rotate-key", "--old-key", third_key.string()}, other_key());
  EXPECT_NE(stranger.errors.find("installed launchers hold " + public_hex_), std::string::npos)
      << stranger.errors;
  // All three refusals must leave the folder at version 3 and without a keys folder.
  EXPECT_EQ(live_version(), 3u);
  EXPECT_FALSE(fs::exists(out() / "keys"));

  const auto rotated =
      publish(4, out(), {"--rotate-key", "--old-key", key_file().string()}, other_key());
  ASSERT_EQ(rotated.exit_code, 0) << rotated.errors;
  EXPECT_NE(rotated.output.find("follow 1 handover(s)"), std::string::npos) << rotated.output;
  // A handover file is named after the key it leads away from, so a launcher can look it up by the
  // key it holds. The index has to mention that key as well.
  EXPECT_TRUE(fs::is_regular_file(out() / "keys" / (public_hex_ + ".json")));
  EXPECT_NE(folder_.read("out/keys/index.json").find(public_hex_), std::string::npos);
  // The count of earlier keys describes the folder and not the way from the given key, so both the
  // old and the new key see 1.
  for (const std::string& key : {public_hex_, other_hex_}) {
    const auto checked = verify(key);
    EXPECT_EQ(checked.exit_code, 0) << key << checked.errors;
    EXPECT_NE(checked.output.find("1 earlier key(s) hand over"), std::string::npos)
        << checked.output;
  }

  // A second rotation: players two rotations behind follow both links.
  ASSERT_EQ(
      publish(5, out(), {"--rotate-key", "--old-key", other_key().string()}, third_key).exit_code,
      0);
  const auto two_behind = verify(public_hex_);
  EXPECT_EQ(two_behind.exit_code, 0) << two_behind.errors;
  EXPECT_NE(two_behind.output.find("2 earlier key(s) hand over"), std::string::npos)
      << two_behind.output;

  // A broken middle link strands the players of both earlier keys, and verify names them.
  std::string middle = folder_.read("out/keys/" + other_hex_ + ".json");
  // The search text has 16 characters, so the sum is the position of the first signature digit.
  const std::size_t signature = middle.find("\"to_signature\":\"") + 16;
  // Swapping one hexadecimal digit for another keeps the file's length and JSON form intact and
  // spoils just the signature.
  middle[signature] = middle[signature] == '0' ? '1' : '0';
  folder_.write("out/keys/" + other_hex_ + ".json", middle);
  // Verifying under the current signer means the manifest itself passes, and the exit code 1 comes
  // from the handovers. The first key is stranded although its own file was not touched, because
  // its way to the third key leads through the damaged one.
  const auto broken = verify(third_hex);
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_NE(broken.errors.find("players who hold " + public_hex_ + " cannot follow"),
            std::string::npos)
      << broken.errors;
  EXPECT_NE(broken.errors.find("players who hold " + other_hex_ + " cannot follow"),
            std::string::npos)
      << broken.errors;
}

// The rotation itself succeeds, so the warning in its output is what tells the publisher about the
// loss. It quotes the message that players will read, and verify under the old key then fails.
TEST_F(PublishChannelsTest, ARotationWithoutTheOldKeySaysThatInstalledPlayersAreStranded) {
  ASSERT_EQ(publish(3, out()).exit_code, 0);
  const auto rotated = publish(4, out(), {"--rotate-key"}, other_key());
  ASSERT_EQ(rotated.exit_code, 0) << rotated.errors;
  EXPECT_NE(rotated.output.find("key rotation without a handover"), std::string::npos)
      << rotated.output;
  EXPECT_NE(rotated.output.find("The update signature does not match. Nothing was installed."),
            std::string::npos);
  const auto checked = run(kPublisher, {"verify", out().string(), "--public-key", public_hex_});
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_NE(checked.errors.find("no key handover from it"), std::string::npos) << checked.errors;
}

TEST_F(PublishChannelsTest, AHandoverStagedAgainstLiveIsPromotedWithTheRelease) {
  ASSERT_EQ(publish(2, out()).exit_code, 0);
  // Staging has no earlier signer of its own, so --live supplies the one that --old-key is
  // compared with. The handover is written beside the staged release and the live folder stays
  // without one.
  const auto staged = publish(
      3, staging(), {"--live", out().string(), "--rotate-key", "--old-key", key_file().string()},
      other_key());
  ASSERT_EQ(staged.exit_code, 0) << staged.errors;
  EXPECT_TRUE(fs::is_regular_file(staging() / "keys" / (public_hex_ + ".json")));
  EXPECT_FALSE(fs::exists(out() / "keys"));

  // The live folder changes its signer at this point, so the promotion is given --rotate-key as
  // well. It takes no key file, because the handover was signed while staging.
  const auto promoted =
      run(kPublisher, {"promote", staging().string(), out().string(), "--rotate-key"});
  ASSERT_EQ(promoted.exit_code, 0) << promoted.errors;
  EXPECT_NE(promoted.output.find("copied keys/" + public_hex_ + ".json"), std::string::npos)
      << promoted.output;
  EXPECT_NE(promoted.output.find("follow 1 handover(s)"), std::string::npos) << promoted.output;
  // Verifying with the old key proves that the handover also works from its new place.
  const auto checked = run(kPublisher, {"verify", out().string(), "--public-key", public_hex_});
  EXPECT_EQ(checked.exit_code, 0) << checked.errors;
}

TEST_F(PublishChannelsTest, StagingIsCheckedAgainstLiveAndPromotedFilesFirstManifestLast) {
  ASSERT_EQ(publish(2, out()).exit_code, 0);
  const std::string live_before = manifest_text();
  const std::string live = out().string();

  // The staged release is held to the live folder's version and key.
  const auto stale = publish(1, staging(), {"--live", live});
  // Staging is still empty here, so version 1 can be refused only because of the live folder's
  // version 2.
  EXPECT_EQ(stale.exit_code, 1);
  EXPECT_NE(stale.errors.find("below version 2, which " + live + " holds now"), std::string::npos)
      << stale.errors;
  const auto foreign = publish(3, staging(), {"--live", live}, other_key());
  EXPECT_EQ(foreign.exit_code, 1);
  EXPECT_NE(foreign.errors.find(live + "/manifest.json is signed by the key " + public_hex_),
            std::string::npos)
      << foreign.errors;

  ASSERT_EQ(publish(3, staging(), {"--live", live}).exit_code, 0);
  EXPECT_EQ(manifest_text(), live_before);

  // A staged file damaged after its release stops the promotion before the manifest moves.
  const fs::path staged_game = stored_copy(staging(), game_content(3));
  // The helper takes paths relative to the test folder, hence the conversion. The file keeps its
  // name, the hash of the old content, and no longer matches it.
  folder_.write(staged_game.lexically_relative(folder_.path()).string(), "damaged");
  const auto damaged = run(kPublisher, {"promote", staging().string(), live});
  EXPECT_EQ(damaged.exit_code, 1);
  EXPECT_NE(damaged.errors.find("does not hold its release whole; nothing was promoted"),
            std::string::npos)
      << damaged.errors;
  EXPECT_EQ(manifest_text(), live_before);

  // Putting the right bytes back is enough to make the staged release whole; it is not released
  // again.
  folder_.write(staged_game.lexically_relative(folder_.path()).string(), game_content(3));
  const auto promoted = run(kPublisher, {"promote", staging().string(), live});
  ASSERT_EQ(promoted.exit_code, 0) << promoted.errors;
  EXPECT_NE(promoted.output.find("promoted version 3"), std::string::npos) << promoted.output;
  EXPECT_NE(promoted.output.find("changed (1): Vormi.exe"), std::string::npos) << promoted.output;
  // Equal text means the signed manifest was carried over unchanged, which suits a command that is
  // given no signing key.
  EXPECT_EQ(manifest_text(), folder_.read("staging/manifest.json"));
  EXPECT_EQ(live_version(), 3u);
  // Players still fetching release 2 find its files.
  EXPECT_TRUE(fs::exists(stored_copy(out(), game_content(2))));
  const auto verified = run(kPublisher, {"verify", live, "--public-key", public_hex_});
  EXPECT_EQ(verified.exit_code, 0) << verified.errors;

  // Promoting the same release again changes nothing; an older staged one is refused.
  EXPECT_EQ(run(kPublisher, {"promote", staging().string(), live}).exit_code, 0);
  // Live moves on to version 4 while staging still holds 3, which sets up the refusal of an older
  // release.
  ASSERT_EQ(publish(4, out()).exit_code, 0);
  const auto older = run(kPublisher, {"promote", staging().string(), live});
  EXPECT_EQ(older.exit_code, 1);
  EXPECT_NE(older.errors.find("--version 3 is below version 4"), std::string::npos) << older.errors;
}

TEST_F(PublishChannelsTest, PruneKeepsTheNewestReleasesTheFolderServed) {
  for (unsigned version : {1u, 2u, 3u}) ASSERT_EQ(publish(version, out()).exit_code, 0);
  // Tells for versions 1, 2 and 3, in this order, whether the release's own game file is still
  // stored. {false, true, true} thus means that release 1 is gone.
  const auto remaining = [&] {
    std::vector<bool> there;
    for (unsigned version : {1u, 2u, 3u}) {
      there.push_back(fs::exists(stored_copy(out(), game_content(version))));
    }
    return there;
  };

  const auto three = run(kPublisher, {"prune", out().string(), "--keep", "3", "--yes"});
  EXPECT_EQ(three.exit_code, 0) << three.errors;
  EXPECT_NE(three.output.find("nothing to remove"), std::string::npos) << three.output;

  // By default the release before the current one stays for players still fetching it.
  const auto by_default = run(kPublisher, {"prune", out().string(), "--yes"});
  EXPECT_EQ(by_default.exit_code, 0) << by_default.errors;
  EXPECT_NE(by_default.output.find("belong to none of version(s) 3, 2, the release(s) prune keeps: "
                                   "players of those never fetch them"),
            std::string::npos)
      << by_default.output;
  EXPECT_EQ(remaining(), (std::vector<bool>{false, true, true}));
  // The shared file was already part of release 1, but the kept releases list it too, so it must
  // survive.
  EXPECT_TRUE(fs::exists(stored_copy(out(), "shared data")));

  const auto one = run(kPublisher, {"prune", out().string(), "--keep", "1", "--yes"});
  EXPECT_EQ(one.exit_code, 0) << one.errors;
  EXPECT_EQ(remaining(), (std::vector<bool>{false, false, true}));
  // After the strictest pruning the current release must still be complete.
  EXPECT_EQ(run(kPublisher, {"verify", out().string(), "--public-key", public_hex_}).exit_code, 0);

  const auto zero = run(kPublisher, {"prune", out().string(), "--keep", "0"});
  // Keeping 0 releases would include the current one, so the number is refused rather than taken
  // literally.
  EXPECT_EQ(zero.exit_code, 1);
  EXPECT_NE(zero.errors.find("--keep must be a number of releases from 1"), std::string::npos);
}

}  // namespace
}  // namespace quarnel
