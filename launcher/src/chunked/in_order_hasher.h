#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/result.h"
#include "platform/files/positional_file.h"
#include "sha256/sha256_file.h"

namespace quarnel {

// The SHA-256 of a file whose pieces are verified in any order: each piece is hashed into the
// whole-file digest as soon as the pieces before it are done, on a thread of the hasher's own, so
// that no thread that fetches or copies pieces waits on the hash while a piece it holds keeps the
// hash waiting. A piece's bytes are kept in one of a fixed set of piece-sized slots from its
// arrival until then (allocated once, so memory stays within the budget however often they are
// reused); a piece that found no free slot is read back from the file instead.
class InOrderHasher {
 public:
  InOrderHasher(std::vector<std::uint64_t> piece_lengths, std::uint64_t memory_budget,
                platform::PositionalFile& file);
  // Ends the hashing thread after the piece it is hashing, if any.
  ~InOrderHasher();
  InOrderHasher(const InOrderHasher&) = delete;
  InOrderHasher& operator=(const InOrderHasher&) = delete;

  // A free slot for the bytes of one piece; nothing when all are taken.
  std::optional<std::size_t> take_slot();
  char* slot(std::size_t index);
  // Gives back a slot whose bytes will not be handed over (a failed attempt).
  void give_back(std::size_t slot);
  // Piece `index` is verified: `slot` holds its bytes, or is empty when it had none. The hashing
  // thread takes it when the pieces before it are hashed.
  void piece_done(std::size_t index, std::optional<std::size_t> slot);
  // Waits until every piece that is done and next in order is hashed. The digest, once every
  // piece is done; the first read failure otherwise. Call once no more pieces will be done.
  Result<std::string, std::error_code> finish();

 private:
  // Whether the piece at the cursor may be hashed. Under the mutex.
  bool cursor_ready() const;
  void hash_in_order();
  // Hashes piece `index` from its slot or from the file.
  std::error_code hash_piece(std::size_t index, std::optional<std::size_t> slot);

  std::vector<std::uint64_t> lengths_;
  std::size_t slot_size_;
  platform::PositionalFile& file_;
  std::vector<std::unique_ptr<char[]>> slots_;  // allocated on first use
  std::unique_ptr<char[]> read_block_;          // for pieces read back; the hashing thread's

  std::mutex mutex_;  // guards everything below but the thread
  std::condition_variable changed_;
  std::vector<std::size_t> free_slots_;
  std::vector<bool> done_;
  std::vector<std::optional<std::size_t>> kept_;
  std::size_t cursor_ = 0;
  std::uint64_t cursor_offset_ = 0;
  bool hashing_ = false;  // the thread is hashing the piece at the cursor
  bool ending_ = false;
  std::error_code error_;
  Sha256Hasher whole_;
  std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace quarnel
