#include "window/wrapped_text.h"

#include <cfloat>

namespace quarnel {

float draw_wrapped_text(const Canvas& canvas, ImVec2 top_left, std::string_view text,
                        FontFamily family, float size, Colour colour, float wrap_width) {
  const FontChoice font = canvas.font(family, size);
  if (font.font == nullptr || text.empty()) return 0;
  const float wrap = canvas.len(wrap_width);
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  canvas.list->AddText(font.font, font.size, canvas.at(top_left), to_imgui(colour), begin, end,
                       wrap);
  const ImVec2 extent = font.font->CalcTextSizeA(font.size, FLT_MAX, wrap, begin, end);
  return extent.y / canvas.space.scale;
}

}  // namespace quarnel
