#include "program/loaded_look.h"

#include <imgui.h>

namespace quarnel {

bool LoadedLook::take_text(std::string_view text) {
  if (!glyphs_.add_text(text)) return false;
  ImGui::GetIO().Fonts->Clear();
  fonts_ = install_look(resources_, glyphs_, scale_);
  return true;
}

}  // namespace quarnel
