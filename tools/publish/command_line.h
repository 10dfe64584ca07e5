#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/result.h"

namespace quarnel::publish {

inline constexpr std::uint64_t kDefaultPieceSize = 8388608;

struct KeygenCommand {
  std::filesystem::path out;
};

struct ReleaseCommand {
  std::filesystem::path key;
  std::filesystem::path src;
  std::filesystem::path out;
  std::uint64_t version = 0;
  std::uint64_t package = 0;
  std::string game;
  std::optional<std::string> launcher;
  bool tree = false;
  std::uint64_t piece_size = kDefaultPieceSize;
  bool dev = false;
};

struct HelpCommand {};

using Command = std::variant<HelpCommand, KeygenCommand, ReleaseCommand>;

// The arguments after the program name; the error says what is wrong with them.
Result<Command, std::string> parse_command_line(const std::vector<std::string>& arguments);

std::string usage_text();

}  // namespace quarnel::publish
