/*
 * Keeps an update's state as one of three alternatives, so an outcome exists only in Ready and an
 * error only in Failed. A default-made state is Busy, the first alternative.
 */
#pragma once

#include <variant>

#include "app/app_view.h"
#include "common/update_error.h"
#include "install/update_transaction.h"

namespace quarnel {

namespace update_state {

struct Busy {};  // an update run is going
struct Ready {
  UpdateOutcome outcome;
};
struct Failed {
  UpdateError error;
};

}  // namespace update_state

using UpdateState = std::variant<update_state::Busy, update_state::Ready, update_state::Failed>;

inline UpdateStateKind kind_of(const UpdateState& state) {
  if (std::holds_alternative<update_state::Ready>(state)) return UpdateStateKind::ready;
  if (std::holds_alternative<update_state::Failed>(state)) return UpdateStateKind::failed;
  // Only Busy is left here; a new alternative would also be reported as busy until it gets a test
  // of its own.
  return UpdateStateKind::busy;
}

}  // namespace quarnel
