#pragma once

#include <imgui.h>

namespace quarnel {

// A texture of the toolkit with its pixel size.
struct Texture {
  ImTextureID id = nullptr;
  float width = 0;
  float height = 0;
};

}  // namespace quarnel
