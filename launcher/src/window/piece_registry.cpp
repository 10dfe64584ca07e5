/*
 * Answers from the previous frame's complete list, since the current one is still being filled.
 */
#include "window/piece_registry.h"

#include <algorithm>

namespace quarnel {

void PieceRegistry::begin_frame() {
  previous_ = std::move(current_);
  current_.clear();
}

void PieceRegistry::add(ImGuiID id, ImVec2 min, ImVec2 max) { current_.push_back({id, min, max}); }

bool PieceRegistry::on_top(ImGuiID id, ImVec2 point) const {
  const auto covers = [&](const Piece& piece) {
    return point.x >= piece.min.x && point.y >= piece.min.y && point.x < piece.max.x &&
           point.y < piece.max.y;
  };
  // Searched from the back: if A then B cover the point, B is found and A is not on top.
  const auto topmost = std::find_if(previous_.rbegin(), previous_.rend(), covers);
  return topmost == previous_.rend() || topmost->id == id;
}

}  // namespace quarnel
