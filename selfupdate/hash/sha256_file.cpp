#include "selfupdate/hash/sha256_file.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fstream>
#include <vector>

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

std::error_code last_error(int fallback) {
  return {errno != 0 ? errno : fallback, std::generic_category()};
}

// Hashes at most `length` bytes from the stream's current position. A length of UINT64_MAX
// means "to the end"; otherwise the stream must hold the whole length.
Result<std::string, std::error_code> hash_stream(std::ifstream& file, std::uint64_t length) {
  constexpr std::uint64_t kBlock = 1 << 20;
  Sha256Hasher hasher;
  std::vector<char> buffer(kBlock);
  std::uint64_t left = length;
  while (file && left > 0) {
    file.read(buffer.data(), static_cast<std::streamsize>(std::min(kBlock, left)));
    const auto read = static_cast<std::uint64_t>(file.gcount());
    hasher.update(buffer.data(), read);
    if (length != UINT64_MAX) left -= read;
  }
  if (file.bad()) return fail(last_error(EIO));
  if (length != UINT64_MAX && left > 0) return fail(std::make_error_code(std::errc::io_error));
  return hasher.finish();
}

}  // namespace

Sha256Hasher::Sha256Hasher() : context_(EVP_MD_CTX_new()) {
  if (context_ != nullptr) EVP_DigestInit_ex(context_, EVP_sha256(), nullptr);
}

Sha256Hasher::~Sha256Hasher() { EVP_MD_CTX_free(context_); }

void Sha256Hasher::update(const char* bytes, std::size_t size) {
  if (size > 0) EVP_DigestUpdate(context_, bytes, size);
}

std::string Sha256Hasher::finish() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(context_, digest, &size);
  return hex_digest(digest, size);
}

Result<std::string, std::error_code> sha256_file(const std::filesystem::path& path) {
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  // The stream sits on the C library, which leaves the reason of a failed open in errno.
  if (!file) return fail(last_error(ENOENT));
  return hash_stream(file, UINT64_MAX);
}

Result<std::string, std::error_code> sha256_file_range(const std::filesystem::path& path,
                                                       std::uint64_t offset, std::uint64_t length) {
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail(last_error(ENOENT));
  if (!file.seekg(static_cast<std::streamoff>(offset))) {
    return fail(std::make_error_code(std::errc::invalid_seek));
  }
  return hash_stream(file, length == UINT64_MAX ? UINT64_MAX - 1 : length);
}

std::string sha256_hex(std::string_view bytes) {
  Sha256Hasher hasher;
  hasher.update(bytes.data(), bytes.size());
  return hasher.finish();
}

}  // namespace quarnel
