#include "selfupdate/hash/sha256_file.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <vector>

namespace quarnel {
namespace {

struct DigestContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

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

}  // namespace

Result<std::string, std::error_code> sha256_file(const std::filesystem::path& path) {
  constexpr std::size_t kBlock = 1 << 20;
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  // The stream sits on the C library, which leaves the reason of a failed open in errno.
  if (!file) return fail(last_error(ENOENT));
  std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return fail(std::make_error_code(std::errc::not_enough_memory));
  }
  std::vector<char> buffer(kBlock);
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(kBlock));
    const auto read = static_cast<std::size_t>(file.gcount());
    if (read > 0) EVP_DigestUpdate(context.get(), buffer.data(), read);
  }
  if (file.bad()) return fail(last_error(EIO));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(context.get(), digest, &size);
  return hex_digest(digest, size);
}

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  return hex_digest(digest, size);
}

}  // namespace quarnel
