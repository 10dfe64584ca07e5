#pragma once

#include <mutex>
#include <optional>
#include <stop_token>

namespace quarnel {

// One piece that two transfers may fetch at once: a stream that stalled on it, and the duplicate
// a free worker started once the stall lasted. The first verified copy is the one kept: the
// stream writes its bytes in place as they come, the duplicate keeps its own until it wins and
// then writes them under the same lock, so no byte of the loser lands after the winner's.
class PieceClaim {
 public:
  enum class Owner { none, stream, duplicate };

  // Runs `write` for the stream's bytes unless the duplicate owns the piece; false then.
  template <class Write>
  bool write_for_stream(Write&& write) {
    std::lock_guard lock(mutex_);
    if (owner_ == Owner::duplicate) return false;
    write();
    return true;
  }
  // The stream verified its copy: true when it keeps the piece, and the duplicate is ended.
  bool claim_for_stream();
  // The duplicate verified its copy: when the piece is still free it is the duplicate's, `write`
  // puts its bytes in place, and true is returned.
  template <class Write>
  bool claim_for_duplicate(Write&& write) {
    std::lock_guard lock(mutex_);
    if (owner_ != Owner::none) return false;
    owner_ = Owner::duplicate;
    write();
    return true;
  }
  Owner owner() const;

  // The stop token of the piece's one duplicate, which the stream's win or `stop` ends; nothing
  // when a duplicate was started before.
  std::optional<std::stop_token> start_duplicate();
  void end_duplicate();

 private:
  mutable std::mutex mutex_;  // guards everything below
  Owner owner_ = Owner::none;
  bool duplicated_ = false;
  std::stop_source duplicate_stop_{std::nostopstate};
};

}  // namespace quarnel
