/*
 * Draws four small icons straight into the canvas's ImGui draw list. Each public function turns
 * its design-space centre into an IconSpace and places its points through at(), where the icon's
 * radius counts as 1, so shapes, roundings and stroke widths all scale with the window together.
 * Nothing is kept between calls. Later shapes cover earlier ones, so the order inside a function
 * is the stacking order.
 */
#include "ui/link_icons.h"

#include <array>
#include <cmath>
#include <numbers>

namespace quarnel {
namespace {

constexpr float kR = 10;

// A point of the icon: its centre on screen plus a design offset in units of r.
struct IconSpace {
  // Both fields are already in screen units, so a point from at() goes to the draw list as it is,
  // without another canvas.at().
  ImVec2 centre;
  float r;

  // Screen y grows downwards: with r = 20, at(-0.5f, 0.95f) lies 10 left of the centre and 19
  // below it.
  ImVec2 at(float x, float y) const { return {centre.x + x * r, centre.y + y * r}; }
};

IconSpace icon_space(const Canvas& canvas, ImVec2 centre) {
  return {canvas.at(centre), canvas.len(kR)};
}

void line(const Canvas& canvas, ImVec2 from, ImVec2 to, ImU32 colour, float width) {
  canvas.list->AddLine(from, to, colour, width);
}

}  // namespace

void draw_chat_bubble(const Canvas& canvas, ImVec2 centre, Colour colour) {
  const IconSpace icon = icon_space(canvas, centre);
  const ImU32 fill = to_imgui(colour);
  ImDrawList& list = *canvas.list;
  list.AddRectFilled(icon.at(-1, -0.72f), icon.at(1, 0.62f), fill, 0.45f * icon.r);
  // The feet begin at y 0.5 to 0.55, inside the body that ends at 0.62, so no gap opens between
  // them.
  list.AddTriangleFilled(icon.at(-0.78f, 0.5f), icon.at(-0.5f, 0.95f), icon.at(-0.25f, 0.55f),
                         fill);
  list.AddTriangleFilled(icon.at(0.78f, 0.5f), icon.at(0.25f, 0.55f), icon.at(0.5f, 0.95f), fill);
  // The eyes keep this colour whatever the caller passes, and come last so that the body does not
  // cover them.
  const ImU32 eyes = IM_COL32(30, 24, 22, 255);
  list.AddCircleFilled(icon.at(-0.38f, -0.05f), 0.2f * icon.r, eyes);
  list.AddCircleFilled(icon.at(0.38f, -0.05f), 0.2f * icon.r, eyes);
}

void draw_globe(const Canvas& canvas, ImVec2 centre, Colour colour) {
  const IconSpace icon = icon_space(canvas, centre);
  const ImU32 stroke = to_imgui(colour);
  const float r = icon.r;
  canvas.list->AddCircle(icon.centre, r, stroke, 0, 0.17f * r);
  constexpr int kEllipsePoints = 40;
  std::array<ImVec2, kEllipsePoints> ellipse{};
  for (int i = 0; i < kEllipsePoints; ++i) {
    // The last point, i = 39, stops one step short of a full turn; the Closed flag below joins it
    // to the first.
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kEllipsePoints;
    ellipse[static_cast<std::size_t>(i)] = icon.at(0.45f * std::cos(angle), std::sin(angle));
  }
  canvas.list->AddPolyline(ellipse.data(), kEllipsePoints, stroke, ImDrawFlags_Closed, 0.15f * r);
  line(canvas, icon.at(-1, 0), icon.at(1, 0), stroke, 0.15f * r);
  // At half height a unit circle is 0.866 wide on either side, so these two lines end on the
  // outline.
  line(canvas, icon.at(-0.86f, -0.5f), icon.at(0.86f, -0.5f), stroke, 0.12f * r);
  line(canvas, icon.at(-0.86f, 0.5f), icon.at(0.86f, 0.5f), stroke, 0.12f * r);
}

void draw_book(const Canvas& canvas, ImVec2 centre, Colour colour) {
  const IconSpace icon = icon_space(canvas, centre);
  const ImU32 stroke = to_imgui(colour);
  const float r = icon.r;
  canvas.list->AddRect(icon.at(-0.72f, -1), icon.at(0.72f, 1), stroke, 0.25f * r, 0, 0.18f * r);
  line(canvas, icon.at(-0.38f, -1), icon.at(-0.38f, 1), stroke, 0.16f * r);
  line(canvas, icon.at(-0.05f, -0.35f), icon.at(0.4f, -0.35f), stroke, 0.15f * r);
  line(canvas, icon.at(-0.05f, 0.05f), icon.at(0.4f, 0.05f), stroke, 0.15f * r);
}

void draw_person_plus(const Canvas& canvas, ImVec2 centre, Colour colour) {
  const IconSpace icon = icon_space(canvas, centre);
  const ImU32 stroke = to_imgui(colour);
  const float r = icon.r;
  canvas.list->AddCircle(icon.at(-0.25f, -0.45f), 0.42f * r, stroke, 0, 0.17f * r);
  constexpr int kArcPoints = 13;
  std::array<ImVec2, kArcPoints> shoulders{};
  for (int i = 0; i < kArcPoints; ++i) {
    // The angle runs from pi to 2 pi, which is the upper half since y points down: from (-1, 0.85)
    // over (-0.25, 0.1) to (0.5, 0.85). Dividing by 12, not 13, makes the last point reach the
    // end.
    const float angle = std::numbers::pi_v<float> *
                        (1.0f + static_cast<float>(i) / static_cast<float>(kArcPoints - 1));
    shoulders[static_cast<std::size_t>(i)] =
        icon.at(-0.25f + 0.75f * std::cos(angle), 0.85f + 0.75f * std::sin(angle));
  }
  canvas.list->AddPolyline(shoulders.data(), kArcPoints, stroke, ImDrawFlags_None, 0.17f * r);
  line(canvas, icon.at(0.8f - 0.25f, -0.3f), icon.at(0.8f + 0.25f, -0.3f), stroke, 0.17f * r);
  line(canvas, icon.at(0.8f, -0.3f - 0.25f), icon.at(0.8f, -0.3f + 0.25f), stroke, 0.17f * r);
}

}  // namespace quarnel
