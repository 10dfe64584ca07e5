#include <gtest/gtest.h>

#include <thread>

#include "e2e/e2e_world.h"
#include "game/game_fixture.h"

namespace quarnel::e2e {
namespace {

// Two launchers on one game folder: while the first holds the folder (its manifest request
// hangs), the second waits a few seconds, then fails with code 1 and starts nothing. A killed
// run leaves the folder free for the next one.
TEST(OneRunPerFolder, ASecondLauncherGivesUpWhileTheFirstUpdates) {
  World world;
  world.publish(world.make_source("v1", {{"data.pack", "level data v1"}}), "live",
                {"--version", "1", "--package", "11", "--game", "Vormi.exe"});
  world.serve();
  world.write_config();
  ASSERT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);

  const std::string manifest = "/updates/live/manifest.json";
  world.serve(manifest + " stall 60000 first 1\n");
  auto first = platform::ChildProcess::start(world.launcher, {"--cli", "--no-start"},
                                             platform::ChildInput::null_device);
  ASSERT_TRUE(first);
  for (int i = 0; i < 600 && world.requests(manifest) == 0; ++i) {
    ASSERT_TRUE(first->wait_for(std::chrono::milliseconds(50)));
  }
  ASSERT_EQ(world.requests(manifest), 1u);

  const RunResult second = world.launch({"--cli", "--lang", "en"});
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.err,
            "Another launcher is updating this game folder. Wait until it finishes, then try "
            "again. (lock the launcher folder: another launcher is updating this game folder)\n");
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(world.requests(manifest), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(world.game.path() / "demo-game-report.txt"));

  ASSERT_FALSE(first->terminate());
  ASSERT_TRUE(first->wait());
  const RunResult after = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(after.exit_code, 0) << after.err;
  EXPECT_EQ(after.out,
            "Looking for updates...\nChecking the game files...\nThe game is up to date.\n");
}

}  // namespace
}  // namespace quarnel::e2e
