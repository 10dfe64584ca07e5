/*
 * Streams one piece's bytes through a running hash and, depending on the write mode, into the
 * target file at once, into memory until the piece is claimed, or nowhere. Callers feed take(),
 * then check verified(), then claim(), and finish with hand_over(), which passes the optional slot
 * to the whole-file hasher.
 */
#include "chunked/piece_fill.h"

#include <cstring>

namespace quarnel {

PieceFill::PieceFill(platform::PositionalFile& target, const Piece& piece, InOrderHasher& whole,
                     std::atomic<std::uint64_t>& progress, Write write, PieceClaim* claim)
    : target_(target),
      piece_(piece),
      whole_(whole),
      progress_(progress),
      write_(write),
      claim_(claim),
      slot_(whole.take_slot()) {
  if (write_ == Write::when_claimed) held_.reserve(piece.length);
  progress_ = 0;
}

PieceFill::~PieceFill() {
  // A slot that never reached piece_done() is still owned here and must go back.
  if (slot_ && !handed_over_) whole_.give_back(*slot_);
}

void PieceFill::take(std::string_view bytes) {
  if (write_error_ || too_long_ || lost_) return;
  // The subtraction cannot wrap, because received_ exceeds the length only once too_long_ blocks
  // further calls. With length 100 and 90 received, 11 more bytes are refused whole.
  if (bytes.size() > piece_.length - received_) {
    // More than the piece holds can only come from a broken source; it fails the size check.
    too_long_ = true;
    // One past the length makes verified() fail without testing too_long_.
    received_ = piece_.length + 1;
    return;
  }
  if (write_ == Write::yes) {
    const auto write = [&] {
      write_error_ = target_.write_at(piece_.start + received_, bytes.data(), bytes.size());
    };
    if (claim_ == nullptr) {
      write();
    } else if (!claim_->write_for_stream(write)) {
      lost_ = true;
      return;
    }
    if (write_error_) return;
  } else if (write_ == Write::when_claimed) {
    held_.append(bytes);
  }
  // Reached only after any immediate write succeeded, so hash, slot and count stay in step.
  hasher_.update(bytes.data(), bytes.size());
  if (slot_) std::memcpy(whole_.slot(*slot_) + received_, bytes.data(), bytes.size());
  received_ += bytes.size();
  progress_ = received_;
}

bool PieceFill::verified() {
  return !write_error_ && !lost_ && received_ == piece_.length && hasher_.finish() == piece_.sha256;
}

bool PieceFill::claim() {
  if (claim_ == nullptr) return true;
  if (write_ != Write::when_claimed) return claim_->claim_for_stream();
  const bool won = claim_->claim_for_duplicate(
      [&] { write_error_ = target_.write_at(piece_.start, held_.data(), held_.size()); });
  // Assigning a fresh string drops the buffer, where clear() would keep its capacity.
  held_ = std::string();
  return won;
}

void PieceFill::hand_over() {
  handed_over_ = true;
  // The file is flushed before it is installed; its verified pieces head for the disk now, while
  // the others still arrive.
  if (write_ != Write::already_in_place) target_.start_writeback(piece_.start, piece_.length);
  progress_ = piece_.length;
  whole_.piece_done(piece_.index, slot_);
}

}  // namespace quarnel
