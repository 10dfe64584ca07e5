/*
 * Gives the end-to-end tests a private publisher, server and installed launcher, running the built
 * programs as child processes. The constructor makes a signing key and copies the launcher into
 * the game folder; publish() writes releases under the root folder, which serve() offers on a
 * local port. Call serve() before write_config(), because the address written to launcher.json
 * contains that port. Later calls to serve() rewrite the file themselves.
 */
#include "e2e/e2e_world.h"

#include <fstream>

#include "game/game_fixture.h"

namespace quarnel::e2e {

std::filesystem::path built(const std::string& relative) {
  return std::filesystem::path(QUARNEL_BINARY_DIR) / relative;
}

// Only a program that can't be run is a test failure here, and it yields an empty result; a
// non-zero exit code is left to the caller to judge. The null device as input keeps a child from
// waiting for typed text.
RunResult run(const std::filesystem::path& program, const std::vector<std::string>& args) {
  const auto outcome = platform::run_process(program, args, platform::ChildInput::null_device);
  if (!outcome) {
    ADD_FAILURE() << "cannot run " << program << ": " << outcome.error().message();
    return {};
  }
  return {outcome->exit_code, outcome->output, outcome->errors};
}

// Opening at the end makes tellg() the file's size. A file that can't be opened reads as empty
// text, so check existence separately where the difference matters.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return {};
  std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
  file.seekg(0);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

World::World() {
  const RunResult keygen =
      run(built("tools/quarnel-publish"), {"keygen", "--out", (work.path() / "key.pem").string()});
  EXPECT_EQ(keygen.exit_code, 0) << keygen.err;
  // The tool's output starts with the public key: 64 hex digits, or 32 bytes.
  public_key = keygen.out.substr(0, 64);
  launcher = game.path() / "QuarnelLauncher.exe";
  std::filesystem::copy_file(built("launcher/quarnel-launcher"), launcher);
}

// An empty key path means the key made by the constructor; another path signs with a different
// one.
RunResult World::publish(const std::filesystem::path& source, const std::string& channel,
                         const std::vector<std::string>& options,
                         const std::filesystem::path& key) {
  std::vector<std::string> args{"release",
                                "--key",
                                (key.empty() ? work.path() / "key.pem" : key).string(),
                                "--src",
                                source.string(),
                                "--out",
                                (root.path() / "updates" / channel).string()};
  args.insert(args.end(), options.begin(), options.end());
  RunResult published = run(built("tools/quarnel-publish"), args);
  EXPECT_EQ(published.exit_code, 0) << published.err;
  return published;
}

void World::serve(const std::string& faults) {
  // The old server goes first. If the new one fails to start, the assertion leaves this method
  // with no server set.
  server_.reset();
  auto started = DevServer::start(root.path(), faults);
  ASSERT_TRUE(started) << started.error();
  server_ = std::move(*started);
  port_ = server_->port();
  // A new server has a new port: point the installed launcher at it.
  if (config_extra_) write_config(*config_extra_);
}

std::string World::manifest_url(const std::string& channel) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/updates/" + channel + "/manifest.json";
}

// The extra text is pasted in after the public key, so it must be empty or start with a comma, as
// in ,"args":["-windowed"]. It's remembered even when empty, which tells serve() that a config
// exists to be rewritten.
void World::write_config(const std::string& extra_keys) {
  config_extra_ = extra_keys;
  game.write("launcher.json", R"({"manifest":")" + manifest_url() + R"(","public_key":")" +
                                  public_key + "\"" + extra_keys + "}");
}

RunResult World::launch(const std::vector<std::string>& args) const { return run(launcher, args); }

// Asks the current server only, so serve() must have succeeded before. A failed query is recorded
// as a test failure and counts as 0.
std::uint64_t World::requests(const std::string& path) const {
  const auto count = server_->requests(path);
  EXPECT_TRUE(count) << count.error();
  return count ? *count : 0;
}

// Puts the demo game under the given name into a folder of the work area, then adds the listed
// files. The returned folder is what publish() takes as its source.
std::filesystem::path World::make_source(const std::string& name,
                                         const std::map<std::string, std::string>& files,
                                         const std::string& game_name) {
  const std::filesystem::path source = work.path() / name;
  testing::install_demo_game(source, game_name);
  for (const auto& [path, content] : files) work.write(std::filesystem::path(name) / path, content);
  return source;
}

}  // namespace quarnel::e2e
