/*
 * Asks through MessageBoxW, which blocks until answered; zero means the box could not be shown,
 * and only IDYES becomes true.
 */
#include <windows.h>

#include "platform/win32_support.h"
#include "window/message_box.h"

namespace quarnel {

std::optional<bool> ask_yes_no(std::string_view title, std::string_view question) {
  const int answer = MessageBoxW(nullptr, platform::to_wide(question).c_str(),
                                 platform::to_wide(title).c_str(), MB_YESNO | MB_ICONINFORMATION);
  if (answer == 0) return std::nullopt;
  return answer == IDYES;
}

}  // namespace quarnel
