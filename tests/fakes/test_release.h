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
  // Serves the manifest (whatever "t=" query it is fetched with), signed with the key made from
  // `seed_hex`, and every file.
  void publish(FakeTransport& transport, const std::string& manifest_url,
               const std::string& seed_hex = kSeed) const;

  static constexpr const char* kSeed =
      "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb";
};

// Ed25519 with a key made from a 32-byte seed.
std::string public_key_hex(const std::string& seed_hex);
std::string sign_hex(const std::string& seed_hex, std::string_view message);

// The statement that the key of `from_seed` hands over to the key of `to_seed`, its two
// signatures made by the keys of `from_signer` and `to_signer` (the real ones unless a test
// forges one).
std::string handover_statement(const std::string& from_seed, const std::string& to_seed,
                               const std::string& from_signer, const std::string& to_signer);
std::string handover_statement(const std::string& from_seed, const std::string& to_seed);
// Serves that statement beside the manifest, where a launcher that trusts `from_seed` looks.
void serve_handover(FakeTransport& transport, const std::string& manifest_url,
                    const std::string& from_seed, const std::string& to_seed);

}  // namespace quarnel::testing
