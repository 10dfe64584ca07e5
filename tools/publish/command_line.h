#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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
  bool rotate_key = false;
  // The private key that signed the folder until now: with --rotate-key, it hands over to --key.
  std::optional<std::filesystem::path> old_key;
  // The live folder that --out, a staging folder, will be promoted to.
  std::optional<std::filesystem::path> live;
};

struct VerifyCommand {
  std::string target;  // a published folder, or the http(s) address of one as served
  Ed25519PublicKey public_key{};
  std::optional<std::uint64_t> sample;  // served: check this many pieces, not all
};

struct PromoteCommand {
  std::filesystem::path staging;
  std::filesystem::path live;
  bool rotate_key = false;
  bool force = false;
};

struct FeedCheckCommand {
  std::string source;  // a file, or the http(s) address of the served feed
};

struct ConfigCommand {
  std::string manifest;
  std::optional<std::filesystem::path> key;  // a private key, whose public half is written
  std::optional<std::string> public_key;     // or the public key: hex digits or a file
  std::string game;
  std::optional<std::string> unity_manifest;
  std::optional<std::string> unity_game;
  std::optional<std::string> feed;
  std::vector<std::string> args;
  // Buttons by name (discord, site, wiki, signup); an empty address hides the button.
  std::map<std::string, std::string> links;
  std::optional<std::uint64_t> baseline;
  std::filesystem::path out;
  bool force = false;
};

struct PruneCommand {
  std::filesystem::path folder;
  bool yes = false;
  std::size_t keep = 2;  // the current release and the one before it
};

struct HelpCommand {};

using Command =
    std::variant<HelpCommand, KeygenCommand, PubkeyCommand, ReleaseCommand, VerifyCommand,
                 ConfigCommand, PruneCommand, PromoteCommand, FeedCheckCommand>;

// The arguments after the program name; the error says what is wrong with them.
Result<Command, std::string> parse_command_line(const std::vector<std::string>& arguments);

std::string usage_text();

}  // namespace quarnel::publish
