/*
 * Runs whole updates against a fake server while the key that signs the releases changes.
 * RotatedGame holds one installation configured with the old key, and its run() publishes a
 * release under a chosen seed before it updates. A served handover lets an update signed with the
 * new key through, after which the new key is recorded in the data folder and read in place of the
 * configured one. The tests follow that record through a normal move, an interrupted one, a failed
 * update and a second client, and the last test reads and writes it directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/text.h"
#include "config/data_folder.h"
#include "fakes/fake_transport.h"
#include "fakes/test_release.h"
#include "install/trusted_key.h"
#include "install/update_transaction.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using testing::TestRelease;

const std::string kManifest = "http://127.0.0.1:9/updates/live/manifest.json";
const std::string kOldSeed = TestRelease::kSeed;
const std::string kNewSeed(64, '7');

// Derives the public key from the same seed that signs a release, so the key a test expects and
// the signature it serves belong together.
Ed25519PublicKey key_of(const std::string& seed) {
  const auto bytes = decode_hex(testing::public_key_hex(seed));
  Ed25519PublicKey key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

// Both files take their content from game_bytes: a new text changes both digests, while the same
// version and text give an identical release with nothing to download.
TestRelease release(std::uint64_t version, const std::string& game_bytes) {
  TestRelease next;
  next.version = version;
  next.files = {{"Vormi.exe", game_bytes}, {"data.pack", "data " + game_bytes}};
  return next;
}

// An installation whose launcher.json holds the old key, on version 3 under it.
struct RotatedGame {
  TempFolder folder;
  FakeTransport transport;
  ClientTarget client;
  std::filesystem::path program;

  RotatedGame() {
    client.manifest = kManifest;
    client.game = "Vormi.exe";
    client.folder = folder.path();
    client.public_key = key_of(kOldSeed);
    program = folder.write("QuarnelLauncher.exe", "launcher");
  }

  // Publishes first, so the manifest on the fake server is the one signed with this seed. What was
  // served before, such as a handover, stays in the same transport for later runs.
  Result<UpdateOutcome, UpdateError> run(const TestRelease& next, const std::string& seed) {
    next.publish(transport, kManifest, seed);
    UpdateOptions options;
    // One millisecond keeps the retries of a failing download from slowing the tests.
    options.download.retry_delay_ms = 1;
    return run_update(client, program, options, transport, {});
  }

  DataFolder data() const { return DataFolder(folder.path()); }
  bool recorded() const { return std::filesystem::exists(data().trusted_key()); }
};

TEST(KeyRotation, AnInstallationFollowsTheHandoverOnceAndThenRefusesTheOldKey) {
  RotatedGame g;
  ASSERT_TRUE(g.run(release(3, "game v3"), kOldSeed));
  // As long as the configured key is still in force, nothing is recorded.
  EXPECT_FALSE(g.recorded());

  testing::serve_handover(g.transport, kManifest, kOldSeed, kNewSeed);
  const auto rotated = g.run(release(4, "game v4"), kNewSeed);
  ASSERT_TRUE(rotated) << rotated.error();
  EXPECT_EQ(g.folder.read("Vormi.exe"), "game v4");
  // The caller passes the configured old key and gets the new one back, because the record ties
  // the two together.
  EXPECT_EQ(read_trusted_key(g.data(), key_of(kOldSeed)), key_of(kNewSeed));

  // Whoever still holds the old key cannot publish to this installation any more, even with
  // the handover still served.
  const auto old_key = g.run(release(5, "game v5 under the old key"), kOldSeed);
  // Version 5 is newer than the installed 4, so the refusal comes from the signature and not from
  // the version number.
  ASSERT_FALSE(old_key);
  EXPECT_EQ(old_key.error(), UpdateError::bad_signature());
  EXPECT_EQ(g.folder.read("Vormi.exe"), "game v4");

  // Once recorded, the handover need not be served any more.
  g.transport.fail_with(
      "http://127.0.0.1:9/updates/live/keys/" + testing::public_key_hex(kOldSeed) + ".json",
      TransferError{"gone", 404});
  EXPECT_TRUE(g.run(release(6, "game v6"), kNewSeed));
  EXPECT_EQ(g.folder.read("Vormi.exe"), "game v6");
}

TEST(KeyRotation, AKillBetweenTheInstallAndTheRecordedKeyLeavesARunThatSucceeds) {
  RotatedGame g;
  ASSERT_TRUE(g.run(release(3, "game v3"), kOldSeed));
  testing::serve_handover(g.transport, kManifest, kOldSeed, kNewSeed);

  // A folder in the way makes the record's rename fail, which leaves exactly what a kill after
  // the install leaves: the new release in place, its state written, the old key on record.
  const std::filesystem::path record = g.data().trusted_key();
  // The file inside makes the folder non-empty, and a rename cannot replace such a folder with a
  // file.
  g.folder.write(record.lexically_relative(g.folder.path()) / "blocker", "");
  // The run still counts as a success: the release is installed, and the key can be recorded by a
  // later run.
  ASSERT_TRUE(g.run(release(4, "game v4"), kNewSeed));
  EXPECT_EQ(g.folder.read("Vormi.exe"), "game v4");
  EXPECT_EQ(read_trusted_key(g.data(), key_of(kOldSeed)), key_of(kOldSeed));

  std::filesystem::remove_all(record);
  // Counted before the repeated run, so that the comparison below shows that no file was fetched
  // again.
  const std::size_t downloads = g.transport.count("stream_file");
  const auto next_run = g.run(release(4, "game v4"), kNewSeed);
  ASSERT_TRUE(next_run) << next_run.error();
  // The files are already those of version 4, so this run has only the key left to record.
  EXPECT_TRUE(next_run->installed.empty());
  EXPECT_EQ(g.transport.count("stream_file"), downloads);
  EXPECT_EQ(read_trusted_key(g.data(), key_of(kOldSeed)), key_of(kNewSeed));
  // With the new key on record, a newer release under the old one is refused again.
  EXPECT_FALSE(g.run(release(5, "game v5"), kOldSeed));
}

TEST(KeyRotation, AFailedUpdateUnderTheNewKeyRecordsNothing) {
  RotatedGame g;
  ASSERT_TRUE(g.run(release(3, "game v3"), kOldSeed));
  testing::serve_handover(g.transport, kManifest, kOldSeed, kNewSeed);
  const TestRelease broken = release(4, "game v4");
  broken.publish(g.transport, kManifest, kNewSeed);
  // Whatever was published, the tampered answer is the word garbage, so the update cannot
  // complete.
  g.transport.set_tamper([](const FakeTransport::Call&, std::string) { return "garbage"; });
  UpdateOptions options;
  options.download.retry_delay_ms = 1;
  ASSERT_FALSE(run_update(g.client, g.program, options, g.transport, {}));
  // The key may be recorded only after a successful install. Recording it earlier would leave
  // version 3 in place with its own key no longer accepted.
  EXPECT_FALSE(g.recorded());
  EXPECT_EQ(g.folder.read("Vormi.exe"), "game v3");
}

TEST(KeyRotation, BothClientsOfAGameFolderShareTheKeyItMovedTo) {
  RotatedGame g;
  const std::string unity_manifest = "http://127.0.0.1:9/updates/unity/manifest.json";
  // The copy keeps the old configured key, so the Unity client can accept the new one only through
  // the record the main client leaves.
  ClientTarget unity = g.client;
  unity.client = ClientKind::unity;
  unity.folder = g.folder.path() / "unity";
  unity.manifest = unity_manifest;
  unity.layout = FileLayout::tree;
  TestRelease unity_release = release(1, "unity v1");
  unity_release.layout = FileLayout::tree;
  // Publishes and runs the same release each time, so the two calls differ only in what the main
  // client has recorded between them.
  const auto run_unity = [&] {
    unity_release.publish(g.transport, unity_manifest, kNewSeed);
    return run_update(unity, g.program, UpdateOptions{}, g.transport, {});
  };

  // The Unity folder was published under the new key only, with no handover of its own.
  EXPECT_FALSE(run_unity());
  // The main client follows its handover; the Unity client then starts from the new key too.
  testing::serve_handover(g.transport, kManifest, kOldSeed, kNewSeed);
  ASSERT_TRUE(g.run(release(4, "game v4"), kNewSeed));
  const auto unity_run = run_unity();
  ASSERT_TRUE(unity_run) << unity_run.error();
  EXPECT_EQ(g.folder.read("unity/Vormi.exe"), "unity v1");
  // The Unity folder gets no record of its own: the one of the game folder serves both clients.
  EXPECT_FALSE(std::filesystem::exists(DataFolder(unity.folder).trusted_key()));
}

TEST(TrustedKey, AppliesOnlyToTheConfiguredKeyItWasReachedFrom) {
  TempFolder folder;
  const DataFolder data(folder.path());
  std::filesystem::create_directories(data.path());
  const Ed25519PublicKey old_key = key_of(kOldSeed);
  const Ed25519PublicKey new_key = key_of(kNewSeed);
  EXPECT_EQ(read_trusted_key(data, old_key), old_key);  // no file
  // Stores the configured key next to the new one, since reading has to know which key the move
  // started from.
  ASSERT_TRUE(write_trusted_key(data, old_key, new_key));
  EXPECT_EQ(read_trusted_key(data, old_key), new_key);
  // launcher.json changed to another key since: that key wins.
  const Ed25519PublicKey other = key_of(std::string(64, '9'));
  EXPECT_EQ(read_trusted_key(data, other), other);
  // The last text is valid JSON with both members, but "00" and "11" are one byte each, where a
  // key has 32. Each damaged record falls back to the configured key.
  for (const char* damaged : {"", "{", "[]", R"({"configured":"00","key":"11"})"}) {
    folder.write(data.trusted_key().lexically_relative(folder.path()), damaged);
    EXPECT_EQ(read_trusted_key(data, old_key), old_key) << damaged;
  }
}

}  // namespace
}  // namespace quarnel
