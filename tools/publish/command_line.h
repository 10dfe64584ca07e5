#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/kinds.h"
#include "common/result.h"
#include "manifest/ed25519.h"

namespace quarnel::publish {

inline constexpr std::uint64_t kDefaultPieceSize = 8388608;

struct KeygenCommand {
  std::filesystem::path out;
};

struct PubkeyCommand {
  std::filesystem::path key;
};

struct ReleaseCommand {
  std::filesystem::path key;
  std::filesystem::path src;
  std::filesystem::path out;
  std::uint64_t version = 0;
  std::uint64_t package = 0;
  std::string game;
  std::optional<std::string> launcher;
  FileLayout layout = FileLayout::flat;
  std::uint64_t piece_size = kDefaultPieceSize;
  bool dev = false;
  bool dry_run = false;
  bool force = false;
};

struct VerifyCommand {
  std::filesystem::path folder;
  Ed25519PublicKey public_key{};
};

struct ConfigCommand {
  std::string manifest;
  std::filesystem::path key;
  std::string game;
  std::optional<std::string> unity_manifest;
  std::optional<std::string> unity_game;
  std::optional<std::string> feed;
  std::vector<std::string> args;
  std::filesystem::path out;
};

struct PruneCommand {
  std::filesystem::path folder;
  bool yes = false;
};

struct HelpCommand {};

using Command = std::variant<HelpCommand, KeygenCommand, PubkeyCommand, ReleaseCommand,
                             VerifyCommand, ConfigCommand, PruneCommand>;

// The arguments after the program name; the error says what is wrong with them.
Result<Command, std::string> parse_command_line(const std::vector<std::string>& arguments);

std::string usage_text();

}  // namespace quarnel::publish
