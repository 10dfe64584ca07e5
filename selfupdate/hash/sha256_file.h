#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/result.h"

// The crypto library's digest handle, named here without pulling its header into every user.
struct gcry_md_handle;

namespace quarnel {

// Streams the file through SHA-256 in 1 MiB blocks; the digest as lower-case hexadecimal.
Result<std::string, std::error_code> sha256_file(const std::filesystem::path& path);

// Streams `length` bytes from `offset` of the file through SHA-256 in 1 MiB blocks; fails when
// the file holds fewer bytes than asked for.
Result<std::string, std::error_code> sha256_file_range(const std::filesystem::path& path,
                                                       std::uint64_t offset, std::uint64_t length);

// SHA-256 fed piece by piece, for data that is hashed while it is written.
class Sha256Hasher {
 public:
  Sha256Hasher();
  ~Sha256Hasher();
  Sha256Hasher(const Sha256Hasher&) = delete;
  Sha256Hasher& operator=(const Sha256Hasher&) = delete;

  void update(const char* bytes, std::size_t size);
  // The digest as lower-case hexadecimal; the hasher is spent afterwards.
  std::string finish();

 private:
  ::gcry_md_handle* context_;
};

// SHA-256 of bytes in memory, as lower-case hexadecimal.
std::string sha256_hex(std::string_view bytes);

}  // namespace quarnel
