#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel {

// The launcher.json that the setup window of a studio's build writes, made from the studio's
// template: the template's own keys ("game", "args", "feed", "links", "unity_manifest",
// "unity_game", "baseline") and the two the build owns, "manifest" (origin followed by
// /updates/live/manifest.json) and "public_key" (in lower case). The template must leave those
// two out, so that every installation and the setup window's size check name the build's server
// and key. The text has the layout of the built-in document: one blank of indentation, keys in
// byte order, CR LF line ends.
//
// It is refused when the launcher's reader refuses it (its detail is the reader's), or when the
// launcher would silently ignore a part of it: an unknown key, a feed, Unity manifest or link
// address it does not accept. The error is one line for the studio.
Result<std::string, std::string> setup_config_from_template(std::string_view template_text,
                                                            std::string_view origin,
                                                            std::string_view public_key_hex);

}  // namespace quarnel
