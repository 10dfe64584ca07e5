#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/result.h"
#include "platform/positional_file.h"
#include "selfupdate/hash/sha256_file.h"

namespace quarnel {

// The SHA-256 of a file whose pieces are verified in any order: each piece is hashed into the
// whole-file digest as soon as the pieces before it are done. A piece's bytes are kept in
// memory from its arrival until then, within a fixed budget; a piece that found no room there
// is read back from the file instead.
class InOrderHasher {
 public:
  InOrderHasher(std::vector<std::uint64_t> piece_lengths, std::uint64_t memory_budget,
                platform::PositionalFile& file);

  // Takes room to keep `length` bytes; false when the budget has none left.
  bool reserve(std::uint64_t length);
  // Gives back room taken for bytes that will not be handed over (a failed attempt).
  void release(std::uint64_t length);
  // Piece `index` is verified: `kept` holds its bytes, or is empty when no room was reserved
  // for them. Hashes every piece that is now next in order, on the calling thread.
  void piece_done(std::size_t index, std::optional<std::string> kept);
  // The digest, once every piece is done; the first read failure otherwise.
  Result<std::string, std::error_code> finish();

 private:
  // Hashes piece `index` from memory or from the file.
  std::error_code hash_piece(std::size_t index, std::optional<std::string> kept);

  std::vector<std::uint64_t> lengths_;
  std::uint64_t budget_;
  platform::PositionalFile& file_;

  std::mutex mutex_;  // guards everything below
  std::uint64_t reserved_ = 0;
  std::vector<bool> done_;
  std::vector<std::optional<std::string>> kept_;
  std::size_t cursor_ = 0;
  std::uint64_t cursor_offset_ = 0;
  bool advancing_ = false;  // a thread is hashing at the cursor
  std::error_code error_;
  Sha256Hasher whole_;
};

}  // namespace quarnel
