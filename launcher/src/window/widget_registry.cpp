/*
 * Answers hit tests from the previous frame's rectangles, because the current list is incomplete
 * while widgets are still being submitted.
 */
#include "window/widget_registry.h"

#include <algorithm>

namespace quarnel {

void WidgetRegistry::begin_frame() {
  previous_ = std::move(current_);
  current_.clear();
}

void WidgetRegistry::add(ImGuiID id, ImVec2 min, ImVec2 max) { current_.push_back({id, min, max}); }

bool WidgetRegistry::on_top(ImGuiID id, ImVec2 point) const {
  // Right and bottom edges are excluded, so widgets side by side never share a point.
  const auto covers = [&](const Widget& widget) {
    return point.x >= widget.min.x && point.y >= widget.min.y && point.x < widget.max.x &&
           point.y < widget.max.y;
  };
  const auto topmost = std::find_if(previous_.rbegin(), previous_.rend(), covers);
  return topmost == previous_.rend() || topmost->id == id;
}

}  // namespace quarnel
