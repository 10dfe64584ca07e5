#pragma once

#include <string>

#include "command_line.h"
#include "common/result.h"

namespace quarnel::publish {

// The launcher.json text for these settings, refused with the rule when the launcher would
// refuse it or silently drop a part of it. The key is the public half of --key.
Result<std::string, std::string> launcher_settings_text(const ConfigCommand& config,
                                                        const std::string& public_key_hex);

// Writes it in one step after the launcher's own reader accepted it; the result tells what
// the launcher will use, derived addresses included.
Result<std::string, std::string> write_launcher_settings(const ConfigCommand& config);

}  // namespace quarnel::publish
