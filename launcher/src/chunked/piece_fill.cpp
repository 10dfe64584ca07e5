#include "chunked/piece_fill.h"

#include <cstring>

namespace quarnel {

PieceFill::PieceFill(platform::PositionalFile& target, const Piece& piece, InOrderHasher& whole,
                     std::atomic<std::uint64_t>& progress, Write write)
    : target_(target),
      piece_(piece),
      whole_(whole),
      progress_(progress),
      write_(write == Write::yes),
      slot_(whole.take_slot()) {
  progress_ = 0;
}

PieceFill::~PieceFill() {
  if (slot_ && !handed_over_) whole_.give_back(*slot_);
}

void PieceFill::take(std::string_view bytes) {
  if (write_error_ || too_long_) return;
  if (bytes.size() > piece_.length - received_) {
    // More than the piece holds can only come from a broken source; it fails the size check.
    too_long_ = true;
    received_ = piece_.length + 1;
    return;
  }
  if (write_) {
    write_error_ = target_.write_at(piece_.start + received_, bytes.data(), bytes.size());
    if (write_error_) return;
  }
  hasher_.update(bytes.data(), bytes.size());
  if (slot_) std::memcpy(whole_.slot(*slot_) + received_, bytes.data(), bytes.size());
  received_ += bytes.size();
  progress_ = received_;
}

bool PieceFill::verified() {
  return !write_error_ && received_ == piece_.length && hasher_.finish() == piece_.sha256;
}

void PieceFill::hand_over() {
  handed_over_ = true;
  // The file is flushed before it is installed; its verified pieces head for the disk now, while
  // the others still arrive.
  if (write_) target_.start_writeback(piece_.start, piece_.length);
  progress_ = piece_.length;
  whole_.piece_done(piece_.index, slot_);
}

}  // namespace quarnel
