// A release promoted from staging to live, and pruned, while a player downloads the one before.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "e2e/e2e_world.h"
#include "sha256/sha256_file.h"

namespace quarnel::e2e {
namespace {

// Makes a pattern that repeats every 253 bytes. As 1048576 is not a multiple of 253, pieces start
// at different points: with seed 1 the first begins with 1 and the second with 250, so a swapped
// piece shows. Seeds 1 and 2 differ at every byte, so no piece of one release passes for the
// other's.
std::string level_data(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) % 253);
  return bytes;
}

std::vector<std::string> release_options(unsigned version) {
  return {"--version", std::to_string(version),
          "--package", std::to_string(version),
          "--game",    "Vormi.exe",
          "--chunk",   "1048576"};
}

TEST(PromoteEndToEnd, APlayerMidDownloadOfThePreviousReleaseFinishesIt) {
  World world;
  // Three full chunks and 5 bytes more, so the file takes four pieces, the last one short.
  const std::string first = level_data(3 * 1048576 + 5, 1);
  const std::string second = level_data(3 * 1048576 + 5, 2);
  world.publish(world.make_source("v1", {{"level.pack", first}}), "live", release_options(1));
  const std::string live = (world.root.path() / "updates" / "live").string();
  const std::string sha = sha256_hex(first);
  // The player's first piece request hangs long enough for the studio to promote and prune.
  world.serve("/updates/live/native/" + sha.substr(0, 2) + "/" + sha + " stall 8000 first 1\n");
  world.write_config();

  RunResult player;
  std::thread playing([&] { player = world.launch({"--cli", "--no-start"}); });
  // Waits up to 10 seconds (400 times 25 ms) for the player's request to arrive. Promoting earlier
  // could let the player read the manifest of version 2 and never touch the old release.
  for (int i = 0;
       i < 400 && world.requests("/updates/live/native/" + sha.substr(0, 2) + "/" + sha) == 0;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  std::vector<std::string> staged = release_options(2);
  staged.insert(staged.end(), {"--live", live});
  world.publish(world.make_source("v2", {{"level.pack", second}}), "staging", staged);
  const std::filesystem::path publisher = built("tools/quarnel-publish");
  const RunResult promoted =
      run(publisher, {"promote", (world.root.path() / "updates" / "staging").string(), live});
  // EXPECT and not ASSERT until the join: an early return would destroy a running std::thread,
  // which ends the whole test program.
  EXPECT_EQ(promoted.exit_code, 0) << promoted.err;
  const RunResult pruned = run(publisher, {"prune", live, "--yes"});
  EXPECT_EQ(pruned.exit_code, 0) << pruned.err;
  // The thread writes `player`, so it may be read only after this join.
  playing.join();

  // The player finished version 1 from files that stayed, and the next run gets version 2.
  EXPECT_EQ(player.exit_code, 0) << player.out << player.err;
  EXPECT_EQ(read_text(world.game.path() / "level.pack"), first);
  // The state names version 1 although live already offers version 2, which is what makes the next
  // run update.
  EXPECT_EQ(read_text(world.game.path() / ".quarnel_launcher" / "state.json"),
            R"({"package":1,"version":1})");
  const RunResult next = world.launch({"--cli", "--no-start"});
  EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
  EXPECT_EQ(read_text(world.game.path() / "level.pack"), second);
}

}  // namespace
}  // namespace quarnel::e2e
