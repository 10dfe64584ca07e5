/*
 * Computes a whole-file digest in file order while the pieces finish in any order. Fetching
 * threads take a slot, fill it and hand it over with piece_done; one hashing thread moves the
 * cursor over finished pieces and frees their slots. The mutex is released during the hashing
 * itself, and hashing_ marks that time for finish. The file must stay open and readable until
 * finish returns.
 */
#include "chunked/in_order_hasher.h"

#include <algorithm>
#include <memory>

namespace quarnel {
namespace {

constexpr std::size_t kReadBlock = 1048576;

}  // namespace

InOrderHasher::InOrderHasher(std::vector<std::uint64_t> piece_lengths, std::uint64_t memory_budget,
                             platform::PositionalFile& file)
    : lengths_(std::move(piece_lengths)),
      slot_size_(static_cast<std::size_t>(
          lengths_.empty() ? 0 : *std::max_element(lengths_.begin(), lengths_.end()))),
      file_(file),
      done_(lengths_.size(), false),
      kept_(lengths_.size()) {
  // A slot is as long as the longest piece, so every piece fits. A budget of 32 MiB with 8 MiB
  // pieces gives at most 4 slots; a longest piece above the budget gives none, and all pieces are
  // then read back.
  const std::uint64_t count =
      slot_size_ == 0 ? 0 : std::min<std::uint64_t>(memory_budget / slot_size_, lengths_.size());
  slots_.resize(static_cast<std::size_t>(count));
  // Pushed in reverse, so that take_slot, which pops from the back, hands out slot 0 first and
  // unused slots stay unallocated.
  for (std::size_t i = slots_.size(); i > 0; --i) free_slots_.push_back(i - 1);
  thread_ = std::thread([this] { hash_in_order(); });
}

InOrderHasher::~InOrderHasher() {
  {
    // Set under the mutex, or the thread could miss the signal between testing its condition and
    // falling asleep.
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::optional<std::size_t> InOrderHasher::take_slot() {
  std::lock_guard lock(mutex_);
  if (free_slots_.empty()) return std::nullopt;
  const std::size_t taken = free_slots_.back();
  free_slots_.pop_back();
  if (!slots_[taken]) slots_[taken].reset(new char[slot_size_]);
  return taken;
}

// Needs no lock: slots_ keeps its size after construction, and a taken slot has one holder.
char* InOrderHasher::slot(std::size_t index) { return slots_[index].get(); }

// Nobody is woken, since take_slot returns at once instead of waiting for a slot.
void InOrderHasher::give_back(std::size_t slot) {
  std::lock_guard lock(mutex_);
  free_slots_.push_back(slot);
}

// From here on the slot belongs to the hasher, and the caller must not write to it again.
void InOrderHasher::piece_done(std::size_t index, std::optional<std::size_t> slot) {
  {
    std::lock_guard lock(mutex_);
    done_[index] = true;
    kept_[index] = slot;
  }
  changed_.notify_all();
}

// An error holds the cursor for good, so no later piece is hashed after a gap.
bool InOrderHasher::cursor_ready() const {
  return cursor_ < lengths_.size() && done_[cursor_] && !error_;
}

void InOrderHasher::hash_in_order() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || cursor_ready(); });
    if (ending_) return;
    const std::size_t next = cursor_;
    const std::optional<std::size_t> held = kept_[next];
    kept_[next].reset();
    hashing_ = true;
    lock.unlock();
    // Only this thread touches the digest and the cursor's offset, so it hashes outside the lock.
    const std::error_code error = hash_piece(next, held);
    lock.lock();
    hashing_ = false;
    // Freed only after the hashing, or another thread could overwrite bytes still being read.
    if (held) free_slots_.push_back(*held);
    if (error) error_ = error;
    cursor_offset_ += lengths_[next];
    ++cursor_;
    changed_.notify_all();
  }
}

std::error_code InOrderHasher::hash_piece(std::size_t index, std::optional<std::size_t> slot) {
  if (slot) {
    whole_.update(slots_[*slot].get(), static_cast<std::size_t>(lengths_[index]));
    return {};
  }
  if (!read_block_) read_block_.reset(new char[kReadBlock]);
  char* const block = read_block_.get();
  std::uint64_t offset = cursor_offset_;
  std::uint64_t left = lengths_[index];
  while (left > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadBlock));
    auto got = file_.read_at(offset, block, want);
    if (!got) return got.error();
    // A short read counts as a failure, because the digest would otherwise miss bytes without any
    // sign.
    if (*got != want) return std::make_error_code(std::errc::io_error);
    whole_.update(block, want);
    offset += want;
    left -= want;
  }
  return {};
}

Result<std::string, std::error_code> InOrderHasher::finish() {
  std::unique_lock lock(mutex_);
  // Waiting for hashing_ alone would miss a ready piece that the thread has not picked up yet.
  changed_.wait(lock, [this] { return !hashing_ && !cursor_ready(); });
  if (error_) return fail(error_);
  // Some piece was never done, so the digest does not cover the whole file.
  if (cursor_ != lengths_.size()) return fail(std::make_error_code(std::errc::io_error));
  return whole_.finish();
}

}  // namespace quarnel
