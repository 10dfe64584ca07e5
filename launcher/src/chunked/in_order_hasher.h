#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/result.h"
#include "platform/files/positional_file.h"
#include "sha256/sha256_file.h"

namespace quarnel {

// The SHA-256 of a file whose pieces are verified in any order: each piece is hashed into the
// whole-file digest as soon as the pieces before it are done. A piece's bytes are kept in one of
// a fixed set of piece-sized slots from its arrival until then (allocated once, so memory stays
// within the budget however often they are reused); a piece that found no free slot is read
// back from the file instead.
class InOrderHasher {
 public:
  InOrderHasher(std::vector<std::uint64_t> piece_lengths, std::uint64_t memory_budget,
                platform::PositionalFile& file);

  // A free slot for the bytes of one piece; nothing when all are taken.
  std::optional<std::size_t> take_slot();
  char* slot(std::size_t index);
  // Gives back a slot whose bytes will not be handed over (a failed attempt).
  void give_back(std::size_t slot);
  // Piece `index` is verified: `slot` holds its bytes, or is empty when it had none. Hashes
  // every piece that is now next in order, on the calling thread.
  void piece_done(std::size_t index, std::optional<std::size_t> slot);
  // The digest, once every piece is done; the first read failure otherwise.
  Result<std::string, std::error_code> finish();

 private:
  // Hashes piece `index` from its slot or from the file.
  std::error_code hash_piece(std::size_t index, std::optional<std::size_t> slot);

  std::vector<std::uint64_t> lengths_;
  std::size_t slot_size_;
  platform::PositionalFile& file_;
  std::vector<std::unique_ptr<char[]>> slots_;  // allocated on first use
  std::unique_ptr<char[]> read_block_;          // for pieces read back; the advancing thread's

  std::mutex mutex_;  // guards everything below
  std::vector<std::size_t> free_slots_;
  std::vector<bool> done_;
  std::vector<std::optional<std::size_t>> kept_;
  std::size_t cursor_ = 0;
  std::uint64_t cursor_offset_ = 0;
  bool advancing_ = false;  // a thread is hashing at the cursor
  std::error_code error_;
  Sha256Hasher whole_;
};

}  // namespace quarnel
