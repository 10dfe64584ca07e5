/*
 * Checks that installed launchers accept a new signing key only through a statement from the key
 * they already hold. SetUp() installs version 1 under key 0, then each test makes keys with
 * new_key(), signs releases with rotate() or release(), and launches the player again. The checks
 * read the tools' output, the game folder and the server's request counts. keys_ and hex_ share
 * one index per key, and the player's recorded key carries over from one launch to the next.
 */
#include <gtest/gtest.h>

#include "e2e/e2e_world.h"

namespace quarnel::e2e {
namespace {

// Compared with the whole of stderr, newline included, so the launch it is checked against has to
// pass "--lang en".
const std::string kRefusal = "The update signature does not match. Nothing was installed.\n";

// An installed player on the world's first key, and the publisher's tool run by hand for the
// releases under later keys.
class KeyRotationEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // Key 0 is the world's own key, the one the launcher is configured with, so release() without
    // a key index signs as the original publisher.
    keys_.push_back(world.work.path() / "key.pem");
    hex_.push_back(world.public_key);
    release(1, "level data v1", {});
    world.serve();
    world.write_config();
    const RunResult installed = world.launch({"--cli", "--no-start", "--lang", "en"});
    // ASSERT ends a test here if version 1 is not installed, since every later check is about
    // moving on from that state.
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
  }

  // A new key; returns its index.
  std::size_t new_key() {
    // The number in the name is the index the key is about to get: with only key 0 present, the
    // file is key-1.pem.
    const std::filesystem::path file =
        world.work.path() / ("key-" + std::to_string(keys_.size()) + ".pem");
    const RunResult made = run(built("tools/quarnel-publish"), {"keygen", "--out", file.string()});
    EXPECT_EQ(made.exit_code, 0) << made.err;
    keys_.push_back(file);
    // The public key is the first 64 characters of what keygen prints; whatever follows, such as a
    // line end, would break the paths and JSON built from it.
    hex_.push_back(made.out.substr(0, 64));
    return keys_.size() - 1;
  }

  RunResult release(unsigned version, const std::string& data,
                    const std::vector<std::string>& extra, std::size_t key = 0) {
    const auto source = world.make_source("v" + std::to_string(version), {{"data.pack", data}});
    // One number serves as both version and package, so each release a test makes needs a higher
    // one than the last.
    std::vector<std::string> options = {"--version", std::to_string(version),
                                        "--package", std::to_string(version),
                                        "--game",    "Vormi.exe"};
    options.insert(options.end(), extra.begin(), extra.end());
    return world.publish(source, "live", options, keys_[key]);
  }

  // The new release is signed with `to`, while `from` is passed as the old key to hand over from.
  // rotate(3, data, 1, 2) thus signs version 3 with key 2 and leaves a statement for players still
  // on key 1.
  RunResult rotate(unsigned version, const std::string& data, std::size_t from, std::size_t to) {
    return release(version, data, {"--rotate-key", "--old-key", keys_[from].string()}, to);
  }

  std::string installed_data() const { return read_text(world.game.path() / "data.pack"); }
  std::string recorded_key() const {
    return read_text(world.game.path() / ".quarnel_launcher" / "trusted_key.json");
  }
  // A statement is filed under the key it leads away from, so a player can find it knowing only
  // the key it trusts now.
  std::string statement_path(std::size_t key) const {
    return "/updates/live/keys/" + hex_[key] + ".json";
  }

  World world;
  std::vector<std::filesystem::path> keys_;
  std::vector<std::string> hex_;
};

TEST_F(KeyRotationEndToEnd, AnInstalledLauncherFollowsTheHandoverAndThenRefusesTheOldKey) {
  const std::size_t next = new_key();
  const RunResult rotated = rotate(2, "level data v2", 0, next);
  EXPECT_NE(rotated.out.find("follow 1 handover(s)"), std::string::npos) << rotated.out;

  const RunResult updated = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(updated.exit_code, 0) << updated.err;
  EXPECT_EQ(installed_data(), "level data v2");
  // "configured" stays the key from launcher.json and only "key" moves on, so the record shows
  // both where the player began and where it is.
  EXPECT_EQ(recorded_key(), R"({"configured":")" + hex_[0] + R"(","key":")" + hex_[next] + "\"}");
  EXPECT_EQ(world.requests(statement_path(0)), 1u);

  // The next check goes straight to the new key.
  ASSERT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);
  // The count is still 1 because the launcher started from the recorded key and had no need to ask
  // for the handover again.
  EXPECT_EQ(world.requests(statement_path(0)), 1u);

  // Whoever kept the old key publishes again; the tool warns, and the player refuses it.
  const RunResult stolen = release(3, "not from the studio", {"--rotate-key"}, 0);
  EXPECT_NE(stolen.out.find("key rotation without a handover"), std::string::npos) << stolen.out;
  const RunResult refused = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, kRefusal);
  // The refused release left the files of version 2 in place.
  EXPECT_EQ(installed_data(), "level data v2");
}

TEST_F(KeyRotationEndToEnd, APlayerTwoRotationsBehindFollowsBothLinksAndVerifyChecksThem) {
  const std::size_t second = new_key();
  const std::size_t third = new_key();
  // The player is not launched between the two rotations, so it still trusts key 0 and has to walk
  // from 0 to `second` to `third` in one run.
  rotate(2, "level data v2", 0, second);
  rotate(3, "level data v3", second, third);

  const std::string url = world.manifest_url();
  const RunResult verified =
      run(built("tools/quarnel-publish"), {"verify", url, "--public-key", hex_[third]});
  EXPECT_EQ(verified.exit_code, 0) << verified.err;
  // The two earlier keys are key 0 and `second`; the current key needs no statement.
  EXPECT_NE(verified.out.find("2 earlier key(s) hand over"), std::string::npos) << verified.out;

  const RunResult updated = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(updated.exit_code, 0) << updated.err;
  EXPECT_EQ(installed_data(), "level data v3");
  EXPECT_NE(recorded_key().find(R"("key":")" + hex_[third]), std::string::npos);

  // A statement that goes missing from the server strands exactly the players it served, and
  // verify says so before they find out.
  std::filesystem::remove(world.root.path() / "updates" / "live" / "keys" / (hex_[0] + ".json"));
  const RunResult broken =
      run(built("tools/quarnel-publish"), {"verify", url, "--public-key", hex_[third]});
  EXPECT_EQ(broken.exit_code, 1);
  // The error names the key whose statement is gone, which tells the publisher which players are
  // cut off.
  EXPECT_NE(broken.err.find(hex_[0]), std::string::npos) << broken.err;
  EXPECT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);  // this player moved on already
}

}  // namespace
}  // namespace quarnel::e2e
