/*
 * Computes SHA-256 digests with libgcrypt and returns them as 64 lower-case hexadecimal digits.
 * The two file functions open a reader and share hash_reader, which feeds blocks to a
 * Sha256Hasher; sha256_hex hands one the whole text at once. Errors from opening, seeking or
 * reading go back as error codes, while a failure to open a digest handle ends the process.
 */
#include "selfupdate/hash/sha256_file.h"

#include <gcrypt.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/file_reader.h"
#include "selfupdate/hash/crypto_library.h"

namespace quarnel {
namespace {

std::string hex_digest(const unsigned char* digest, unsigned int size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 0x0F]);
  }
  return text;
}

// Hashes at most `length` bytes from the reader's current position. A length of UINT64_MAX
// means "to the end"; otherwise the file must hold the whole length.
Result<std::string, std::error_code> hash_reader(platform::FileReader& reader,
                                                 std::uint64_t length) {
  constexpr std::uint64_t kBlock = 1 << 20;
  Sha256Hasher hasher;
  std::vector<char> buffer(kBlock);
  std::uint64_t left = length;
  while (left > 0) {
    const auto read = reader.read(buffer.data(), static_cast<std::size_t>(std::min(kBlock, left)));
    if (!read) return fail(read.error());
    if (*read == 0) break;
    hasher.update(buffer.data(), *read);
    // UINT64_MAX is not counted down, so a read to the end stops only on an empty read or an
    // error.
    if (length != UINT64_MAX) left -= *read;
  }
  // Asking for 10 bytes where 4 remain leaves 6 here; a digest of the shorter data must not pass
  // for the full range.
  if (length != UINT64_MAX && left > 0) return fail(std::make_error_code(std::errc::io_error));
  return hasher.finish();
}

}  // namespace

Sha256Hasher::Sha256Hasher() : context_(nullptr) {
  ensure_crypto_library();
  // Opening a handle for a built-in algorithm fails only when memory runs out.
  if (gcry_md_open(&context_, GCRY_MD_SHA256, 0) != 0) std::abort();
}

Sha256Hasher::~Sha256Hasher() { gcry_md_close(context_); }

void Sha256Hasher::update(const char* bytes, std::size_t size) {
  if (size > 0) gcry_md_write(context_, bytes, size);
}

std::string Sha256Hasher::finish() {
  // Reading finalises the digest. The 32 bytes belong to the handle, so they become text while it
  // is still open.
  return hex_digest(gcry_md_read(context_, GCRY_MD_SHA256), 32);
}

Result<std::string, std::error_code> sha256_file(const std::filesystem::path& path) {
  auto reader = platform::FileReader::open_regular(path);
  if (!reader) return fail(reader.error());
  return hash_reader(*reader, UINT64_MAX);
}

Result<std::string, std::error_code> sha256_file_range(const std::filesystem::path& path,
                                                       std::uint64_t offset, std::uint64_t length) {
  auto reader = platform::FileReader::open_regular(path);
  if (!reader) return fail(reader.error());
  if (const std::error_code error = reader->seek(offset)) return fail(error);
  // A caller's UINT64_MAX would switch off the length check in hash_reader; one less keeps it a
  // real length that must be met.
  return hash_reader(*reader, length == UINT64_MAX ? UINT64_MAX - 1 : length);
}

std::string sha256_hex(std::string_view bytes) {
  Sha256Hasher hasher;
  hasher.update(bytes.data(), bytes.size());
  return hasher.finish();
}

}  // namespace quarnel
