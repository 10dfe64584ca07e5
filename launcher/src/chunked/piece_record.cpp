#include "chunked/piece_record.h"

#include <cerrno>
#include <fstream>

#include "common/file_text.h"
#include "platform/files/file_moves.h"

namespace quarnel {

std::error_code record_piece(const StagePaths& paths, std::size_t index, const std::string& sha) {
  const std::filesystem::path target = paths.piece(index);
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  {
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << sha;
    out.close();
    if (!out) return {errno != 0 ? errno : EIO, std::generic_category()};
  }
  // The record only saves a download: the bytes are hashed again before a later run trusts
  // them, so it is not flushed to the disk.
  return platform::move_path(temporary, target);
}

bool piece_recorded(const StagePaths& paths, std::size_t index, const std::string& sha) {
  if (regular_file_size(paths.piece(index)) != sha.size()) return false;
  const auto text = read_file_text(paths.piece(index));
  return text && *text == sha;
}

}  // namespace quarnel
