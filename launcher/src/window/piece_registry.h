#pragma once

#include <imgui.h>

#include <vector>

namespace quarnel {

// The interactive pieces of a window in the order they were submitted, kept from one frame to
// the next so that a piece knows whether a later one lies above it under the pointer.
class PieceRegistry {
 public:
  // Called once at the start of every frame that submits pieces.
  void begin_frame();
  void add(ImGuiID id, ImVec2 min, ImVec2 max);
  // Whether no piece submitted after this one in the last frame covers the point. True when the
  // last frame had no piece there.
  bool on_top(ImGuiID id, ImVec2 point) const;

 private:
  struct Piece {
    ImGuiID id;
    ImVec2 min;
    ImVec2 max;
  };
  std::vector<Piece> current_;
  std::vector<Piece> previous_;
};

}  // namespace quarnel
