#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/launcher_config.h"
#include "fakes/dev_server.h"
#include "platform/process/process.h"
#include "temp_folder.h"

namespace quarnel::e2e {

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// A publisher's server and a player's installed launcher, all built programs run as processes:
// quarnel-publish writes releases under the server root, quarnel-devserver serves them and
// quarnel-launcher is installed as QuarnelLauncher.exe with its launcher.json.
class World {
 public:
  World();

  // Writes a release of the files in `source` to updates/<channel>, signed with `key` (the
  // world's own key when empty); returns what the tool said.
  RunResult publish(const std::filesystem::path& source, const std::string& channel,
                    const std::vector<std::string>& options, const std::filesystem::path& key = {});
  // (Re)starts the server with the given fault file text.
  void serve(const std::string& faults = "");
  void stop_server() { server_.reset(); }

  std::string manifest_url(const std::string& channel = "live") const;
  // launcher.json beside the launcher: the manifest, the public key and any extra keys.
  void write_config(const std::string& extra_keys = "");
  RunResult launch(const std::vector<std::string>& args) const;
  std::uint64_t requests(const std::string& path) const;

  // A source folder with the demo game as Vormi.exe and the given extra files.
  std::filesystem::path make_source(const std::string& name,
                                    const std::map<std::string, std::string>& files,
                                    const std::string& game_name = std::string(kDefaultGame));

  TempFolder root;  // the server's root
  TempFolder game;  // the installed game folder
  TempFolder work;  // sources and keys
  std::filesystem::path launcher;
  std::string public_key;

 private:
  std::unique_ptr<DevServer> server_;
  std::optional<std::string> config_extra_;
  std::uint16_t port_ = 0;
};

std::filesystem::path built(const std::string& relative);
RunResult run(const std::filesystem::path& program, const std::vector<std::string>& args);
std::string read_text(const std::filesystem::path& path);

}  // namespace quarnel::e2e
