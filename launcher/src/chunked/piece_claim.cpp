/*
 * Settles which of two transfers of a piece keeps it. Under the mutex the owner changes from none
 * to one side and never to the other, and the loser learns it from a false result.
 */
#include "chunked/piece_claim.h"

namespace quarnel {

bool PieceClaim::claim_for_stream() {
  std::lock_guard lock(mutex_);
  if (owner_ == Owner::duplicate) return false;
  owner_ = Owner::stream;
  // Without a duplicate the source has no stop state, and there is nothing to end.
  if (duplicate_stop_.stop_possible()) duplicate_stop_.request_stop();
  return true;
}

PieceClaim::Owner PieceClaim::owner() const {
  std::lock_guard lock(mutex_);
  return owner_;
}

std::optional<std::stop_token> PieceClaim::start_duplicate() {
  std::lock_guard lock(mutex_);
  // duplicated_ is never reset, so a failed duplicate is not followed by another.
  if (duplicated_ || owner_ != Owner::none) return std::nullopt;
  duplicated_ = true;
  duplicate_stop_ = std::stop_source();
  return duplicate_stop_.get_token();
}

void PieceClaim::end_duplicate() {
  std::lock_guard lock(mutex_);
  if (duplicate_stop_.stop_possible()) duplicate_stop_.request_stop();
}

}  // namespace quarnel
