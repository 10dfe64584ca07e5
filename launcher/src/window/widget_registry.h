#pragma once

#include <imgui.h>

#include <vector>

namespace quarnel {

// The interactive widgets of a window in the order they were submitted, kept from one frame to
// the next so that a widget knows whether a later one lies above it under the pointer.
class WidgetRegistry {
 public:
  // Called once at the start of every frame that submits widgets.
  void begin_frame();
  void add(ImGuiID id, ImVec2 min, ImVec2 max);
  // Whether no widget submitted after this one in the last frame covers the point. True when the
  // last frame had no widget there.
  bool on_top(ImGuiID id, ImVec2 point) const;

 private:
  struct Widget {
    ImGuiID id;
    ImVec2 min;
    ImVec2 max;
  };
  std::vector<Widget> current_;
  std::vector<Widget> previous_;
};

}  // namespace quarnel
