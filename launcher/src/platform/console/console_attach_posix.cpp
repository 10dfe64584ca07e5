#include "platform/console/console_attach.h"

namespace quarnel::platform {

// A terminal program's streams are the terminal's already.
ConsoleAttachment::ConsoleAttachment() = default;
ConsoleAttachment::~ConsoleAttachment() = default;

}  // namespace quarnel::platform
