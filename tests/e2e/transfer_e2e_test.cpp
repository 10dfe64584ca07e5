// The installed launcher's transfers against servers that misbehave, and against being killed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "e2e/e2e_world.h"
#include "sha256/sha256_file.h"
#include "stage_watch.h"

namespace quarnel::e2e {
namespace {

const std::vector<std::string> kRelease = {"--version", "1",         "--package", "1",
                                           "--game",    "Vormi.exe", "--chunk",   "1048576"};

std::string level_data(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 253);
  return bytes;
}

// Where the server keeps a published file.
std::string native_path(const std::string& content) {
  const std::string sha = sha256_hex(content);
  return "/updates/live/native/" + sha.substr(0, 2) + "/" + sha;
}

// Files under /proc tell no size in advance, so they are read to their end.
std::string read_proc(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The ids of the running (not yet ended) curl processes whose address holds `address_part`.
std::vector<std::string> running_curls(const std::string& address_part) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string id = entry.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string command = read_proc(entry.path() / "cmdline");
    const std::string program = command.substr(0, command.find('\0'));
    if (!program.ends_with("curl") || command.find(address_part) == std::string::npos) continue;
    const std::string stat = read_proc(entry.path() / "stat");
    const std::size_t name_end = stat.rfind(')');
    // An ended child that nobody has collected yet stays as a zombie ("Z").
    if (name_end != std::string::npos && stat.substr(name_end + 2, 1) != "Z") found.push_back(id);
  }
  return found;
}

TEST(TransferEndToEnd, AnEmptyFileAndAServerThatIgnoresRangesStillInstall) {
  World world;
  const std::string level = level_data(3 * 1048576 + 17);
  world.publish(world.make_source("v1", {{"empty.pack", ""}, {"level.pack", level}}), "live",
                kRelease);
  world.serve(native_path(level) + " whole\n");
  world.write_config();

  const RunResult run = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read_text(world.game.path() / "level.pack"), level);
  EXPECT_TRUE(std::filesystem::is_regular_file(world.game.path() / "empty.pack"));
  EXPECT_EQ(std::filesystem::file_size(world.game.path() / "empty.pack"), 0u);
  // A range answered too long may be one bad answer, so it is asked for again alone before the
  // file is taken whole: four streams, at most five single ranges (the second long answer of the
  // file settles it), then the whole file.
  EXPECT_LE(world.requests(native_path(level)), 10u);
}

// Small files come in one batch; the server answers one of them with endless bytes, once.
TEST(TransferEndToEnd, AFloodedSmallFileCostsOnlyItselfAndNothingOnDiskPassesItsListedSize) {
  World world;
  std::map<std::string, std::string> files;
  for (char name = 'a'; name <= 'f'; ++name) {
    files[std::string(1, name) + ".pack"] = std::string(70000, name) + level_data(100);
  }
  const std::string& flooded = files.at("c.pack");
  world.publish(world.make_source("v1", files), "live", kRelease);
  world.serve(native_path(flooded) + " flood 1000000000 first 1\n");
  world.write_config();

  std::map<std::string, std::uint64_t> listed;
  std::uint64_t listed_bytes = 0;
  for (const auto& [name, content] : files) {
    listed[sha256_hex(content)] = content.size();
    listed_bytes += content.size();
  }
  RunResult run;
  {
    StageWatch watch(world.game.path() / ".quarnel_launcher" / "stage", listed);
    run = world.launch({"--cli", "--no-start", "--lang", "en"});
    EXPECT_EQ(watch.most_over(), 0u);
    EXPECT_LE(watch.most_held(), listed_bytes);
  }
  EXPECT_EQ(run.exit_code, 0) << run.err;
  for (const auto& [name, content] : files) {
    EXPECT_EQ(read_text(world.game.path() / name), content) << name;
    // Only the flooded file is asked for again, alone.
    EXPECT_EQ(world.requests(native_path(content)), &content == &flooded ? 2u : 1u) << name;
  }
}

TEST(TransferEndToEnd, NoCurlOutlivesAKilledLauncher) {
  World world;
  const std::string level = level_data(2 * 1048576);
  world.publish(world.make_source("v1", {{"level.pack", level}}), "live", kRelease);
  world.serve(native_path(level) + " stall 60000\n");
  world.write_config();

  auto launcher = platform::ChildProcess::start(world.launcher, {"--cli", "--no-start"},
                                                platform::ChildInput::null_device);
  ASSERT_TRUE(launcher);
  std::vector<std::string> curls;
  for (int i = 0; i < 400 && curls.size() < 2; ++i) {
    ASSERT_TRUE(launcher->wait_for(std::chrono::milliseconds(50)));
    curls = running_curls(native_path(level));
  }
  ASSERT_EQ(curls.size(), 2u) << "both pieces wait on the stalled server";

  ASSERT_FALSE(launcher->terminate());  // SIGKILL: the launcher gets no chance to clean up
  ASSERT_TRUE(launcher->wait());
  for (int i = 0; i < 100 && !running_curls(native_path(level)).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(running_curls(native_path(level)), std::vector<std::string>{});
}

}  // namespace
}  // namespace quarnel::e2e
