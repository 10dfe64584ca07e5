/*
 * Loads a file into memory in 64 KiB blocks under a size bound, and reports failures as error
 * codes that system_text can put into words.
 */
#include "common/file_text.h"

#include <cerrno>
#include <fstream>

namespace quarnel {

Result<std::string, std::error_code> read_file_text(const std::filesystem::path& path,
                                                    std::uintmax_t max_bytes) {
  std::error_code error;
  // On POSIX systems a directory can be opened for reading and fails only at the first read, so it
  // is refused before that.
  if (std::filesystem::is_directory(path, error)) {
    return fail(std::make_error_code(std::errc::is_a_directory));
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // The stream sits on the C library, which leaves the reason in errno.
    const int reason = errno != 0 ? errno : ENOENT;
    return fail(std::error_code(reason, std::generic_category()));
  }
  std::string text;
  char buffer[65536];
  // The last block is usually short: read() then fails, but gcount() still tells how many bytes
  // arrived.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
    // Tested after each block, so text outgrows the bound by one block at most; exactly max_bytes
    // still passes.
    if (text.size() > max_bytes) return fail(std::make_error_code(std::errc::file_too_large));
  }
  if (file.bad()) return fail(std::make_error_code(std::errc::io_error));
  return text;
}

std::string system_text(const std::error_code& error) { return error.message(); }

}  // namespace quarnel
