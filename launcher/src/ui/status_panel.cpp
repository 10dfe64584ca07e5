#include "ui/status_panel.h"

namespace quarnel {
namespace {

constexpr std::chrono::milliseconds kProgressRepaint{33};

}  // namespace

// The panel's content comes with its own work; the region stays empty until then.
void draw_status_panel(const MainFrame& frame) {
  if (frame.view.update_state == UpdateStateKind::busy) frame.repaint.within(kProgressRepaint);
}

}  // namespace quarnel
