#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace quarnel::devserver {

struct ServerOptions {
  std::filesystem::path root;
  std::uint16_t port = 0;  // 0: any free port
  std::optional<std::filesystem::path> faults;
  std::uint64_t rate = 0;  // bytes per second of each answer's body; 0: as fast as it goes
  bool help = false;
};

// The command line after the program name. The error is a one-line reason.
Result<ServerOptions, std::string> parse_options(const std::vector<std::string>& arguments);

std::string usage_text();

}  // namespace quarnel::devserver
