#include <windows.h>
// After windows.h.
#include <shellscalingapi.h>

#include "platform/shell/display_scale.h"

namespace quarnel::platform {
namespace {

constexpr float kUnscaledDpi = 96.0f;

}  // namespace

// The window opens on the primary display. Its effective DPI is the user's scale setting; the
// process is aware of it through its manifest, so the answer is not virtualised to 96.
float display_scale() {
  const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  if (monitor != nullptr && GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y) == S_OK &&
      dpi_x > 0) {
    return static_cast<float>(dpi_x) / kUnscaledDpi;
  }
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 1.0f;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<float>(dpi) / kUnscaledDpi : 1.0f;
}

}  // namespace quarnel::platform
