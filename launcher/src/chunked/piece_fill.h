#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "chunked/in_order_hasher.h"
#include "chunked/piece_claim.h"
#include "platform/files/positional_file.h"
#include "sha256/sha256_file.h"

namespace quarnel {

// Where one piece lies in its file and what it must hash to.
struct Piece {
  std::size_t index;
  std::uint64_t start;
  std::uint64_t length;
  const std::string& sha256;
};

// One attempt at filling a piece of the file being assembled. The bytes, taken in order, are
// written at their offset (unless they are already there), hashed for the piece's own check and
// kept for the whole-file hash while the budget has room; nothing is read back to verify them.
//
// With a claim, another transfer may fetch the same piece: a fill that writes in place stops
// writing once the other copy owns the piece, and a fill that writes `when_claimed` keeps its
// bytes in memory until `claim` puts them in place.
class PieceFill {
 public:
  enum class Write { yes, already_in_place, when_claimed };

  PieceFill(platform::PositionalFile& target, const Piece& piece, InOrderHasher& whole,
            std::atomic<std::uint64_t>& progress, Write write, PieceClaim* claim = nullptr);
  ~PieceFill();
  PieceFill(const PieceFill&) = delete;
  PieceFill& operator=(const PieceFill&) = delete;

  void take(std::string_view bytes);
  std::uint64_t received() const { return received_; }
  // The first failed write; later bytes were dropped.
  std::error_code write_error() const { return write_error_; }
  // Whether all of the piece arrived and hashes right. Call once.
  bool verified();
  // Takes the verified piece for this fill: false when the other transfer's copy owns it.
  // Without a claim the piece is this fill's.
  bool claim();
  // Hands the verified, claimed piece to the whole-file hash.
  void hand_over();

 private:
  platform::PositionalFile& target_;
  const Piece& piece_;
  InOrderHasher& whole_;
  std::atomic<std::uint64_t>& progress_;
  Write write_;
  PieceClaim* claim_;
  std::string held_;                 // the bytes of a fill that writes when claimed
  bool lost_ = false;                // the other copy owns the piece
  std::optional<std::size_t> slot_;  // where the bytes are kept for the whole-file hash
  bool handed_over_ = false;
  bool too_long_ = false;
  std::uint64_t received_ = 0;
  std::error_code write_error_;
  Sha256Hasher hasher_;
};

}  // namespace quarnel
