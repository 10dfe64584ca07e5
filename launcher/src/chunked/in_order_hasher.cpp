#include "chunked/in_order_hasher.h"

#include <memory>

namespace quarnel {
namespace {

constexpr std::size_t kReadBlock = 1048576;

}  // namespace

InOrderHasher::InOrderHasher(std::vector<std::uint64_t> piece_lengths, std::uint64_t memory_budget,
                             platform::PositionalFile& file)
    : lengths_(std::move(piece_lengths)),
      budget_(memory_budget),
      file_(file),
      done_(lengths_.size(), false),
      kept_(lengths_.size()) {}

bool InOrderHasher::reserve(std::uint64_t length) {
  std::lock_guard lock(mutex_);
  if (length > budget_ - reserved_) return false;
  reserved_ += length;
  return true;
}

void InOrderHasher::release(std::uint64_t length) {
  std::lock_guard lock(mutex_);
  reserved_ -= std::min(length, reserved_);
}

void InOrderHasher::piece_done(std::size_t index, std::optional<std::string> kept) {
  {
    std::lock_guard lock(mutex_);
    done_[index] = true;
    kept_[index] = std::move(kept);
    // The thread already hashing at the cursor will come to this piece.
    if (advancing_) return;
    advancing_ = true;
  }
  for (;;) {
    std::size_t next;
    std::optional<std::string> bytes;
    {
      std::lock_guard lock(mutex_);
      if (cursor_ == lengths_.size() || !done_[cursor_] || error_) {
        advancing_ = false;
        return;
      }
      next = cursor_;
      bytes = std::move(kept_[next]);
      kept_[next].reset();
    }
    // Only the advancing thread touches the digest, so it is fed outside the lock.
    const bool was_kept = bytes.has_value();
    const std::error_code error = hash_piece(next, std::move(bytes));
    std::lock_guard lock(mutex_);
    if (was_kept) reserved_ -= std::min(lengths_[next], reserved_);
    if (error) error_ = error;
    cursor_offset_ += lengths_[next];
    ++cursor_;
  }
}

std::error_code InOrderHasher::hash_piece(std::size_t index, std::optional<std::string> kept) {
  if (kept) {
    whole_.update(kept->data(), kept->size());
    return {};
  }
  const std::unique_ptr<char[]> block(new char[kReadBlock]);
  std::uint64_t offset = cursor_offset_;
  std::uint64_t left = lengths_[index];
  while (left > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadBlock));
    auto got = file_.read_at(offset, block.get(), want);
    if (!got) return got.error();
    if (*got != want) return std::make_error_code(std::errc::io_error);
    whole_.update(block.get(), want);
    offset += want;
    left -= want;
  }
  return {};
}

Result<std::string, std::error_code> InOrderHasher::finish() {
  std::lock_guard lock(mutex_);
  if (error_) return fail(error_);
  if (cursor_ != lengths_.size()) return fail(std::make_error_code(std::errc::io_error));
  return whole_.finish();
}

}  // namespace quarnel
