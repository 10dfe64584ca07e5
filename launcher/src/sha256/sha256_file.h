#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/result.h"

// The crypto library's digest handle, named here without pulling its header into every user.
struct gcry_md_handle;

namespace quarnel {

// Streams the file through SHA-256 in 1 MiB blocks; the digest as lower-case hexadecimal.
Result<std::string, std::error_code> sha256_file(const std::filesystem::path& path);

// The SHA-256 of a whole file and of its pieces: piece i covers the bytes from i * piece_size on.
struct FileDigests {
  std::string whole;
  std::vector<std::string> pieces;  // none for an empty file
};

// Reads the file once, hashing it whole and in pieces of `piece_size` bytes (not 0) at once.
Result<FileDigests, std::error_code> sha256_file_pieces(const std::filesystem::path& path,
                                                        std::uint64_t piece_size);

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
