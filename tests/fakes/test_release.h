#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/kinds.h"
#include "config/launcher_config.h"
#include "fakes/fake_transport.h"

namespace quarnel::testing {

struct ReleaseFile {
  ReleaseFile(std::string file_path, std::string file_content,
              std::optional<std::uint64_t> piece_size = std::nullopt)
      : path(std::move(file_path)), content(std::move(file_content)), chunk(piece_size) {}

  std::string path;
  std::string content;
  std::optional<std::uint64_t> chunk;  // split into pieces of this size
};

// A release as a publisher would write it: the signed manifest and the files beside it.
struct TestRelease {
  std::uint64_t version = 1;
  std::uint64_t package = 1;
  std::string game = std::string(kDefaultGame);
  std::optional<std::string> launcher;
  FileLayout layout = FileLayout::flat;
  bool dev = false;
  bool has_native = true;
  std::vector<ReleaseFile> files;

  Json payload() const;
  // The envelope signed with the key made from `seed_hex` (32 bytes of hexadecimal).
  std::string manifest_text(const std::string& seed_hex = kSeed) const;
  // Serves the manifest (whatever "t=" query it is fetched with) and every file.
  void publish(FakeTransport& transport, const std::string& manifest_url) const;

  static constexpr const char* kSeed =
      "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb";
};

// Ed25519 with a key made from a 32-byte seed.
std::string public_key_hex(const std::string& seed_hex);
std::string sign_hex(const std::string& seed_hex, std::string_view message);

}  // namespace quarnel::testing
