#pragma once

#include <optional>
#include <string>

#include "common/kinds.h"

namespace quarnel {

// What the player asked for during one frame. The screens fill it; the controller acts on it
// after drawing, in a fixed order. Everything starts empty or false each frame.
struct ScreenActions {
  std::optional<std::string> play;  // start the game: the name of the program to start
  std::optional<std::string> open_url;
  bool retry = false;
  bool toggle_close_on_play = false;
  bool open_folder = false;
  bool verify = false;
  bool clear_cache = false;
  std::optional<ClientKind> choose_client;
  std::optional<Lang> choose_lang;

  bool operator==(const ScreenActions&) const = default;
};

}  // namespace quarnel
