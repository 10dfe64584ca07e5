/*
 * Asks the user a yes-or-no question in a modal system message box.
 */
#include <windows.h>

#include "platform/message_box.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

std::optional<bool> ask_yes_no(std::string_view title, std::string_view question) {
  const int answer = MessageBoxW(nullptr, to_wide(question).c_str(), to_wide(title).c_str(),
                                 MB_YESNO | MB_ICONINFORMATION);
  // Zero means the box could not be shown, which is not a "no".
  if (answer == 0) return std::nullopt;
  return answer == IDYES;
}

}  // namespace quarnel::platform
