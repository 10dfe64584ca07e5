/*
 * Draws the play button and turns a click on it into a request in `frame.actions`. Whether the
 * button looks lit depends on the update state alone, while whether it takes clicks also depends
 * on the overlays, so an open overlay blocks it without greying it out. The glow goes down first,
 * then the face, then the label with its triangle.
 */
#include "ui/play_button.h"

#include <array>
#include <string>

#include "text/interface_texts.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"

namespace quarnel {
namespace {

constexpr DesignRect kButton{930, 676, 296, 88};
constexpr Colour kReadyLabel{255, 243, 222};
constexpr Colour kBusyLabel{118, 104, 94};
constexpr Colour kReadyGlow{235, 80, 20};

// Held is tested before hovered, because a button being pressed is normally under the pointer too.
ButtonState face_state(bool ready, const Response& response) {
  if (!ready) return ButtonState::disabled;
  if (response.held) return ButtonState::pressed;
  return response.hovered ? ButtonState::hovered : ButtonState::normal;
}

void draw_label(const Canvas& canvas, bool ready, Lang lang) {
  const std::string label = upper(fixed_text(FixedText::Play, lang));
  // The label sits 18 units right of the button's centre, at x 1096 instead of 1078, to leave room
  // for the triangle.
  const ImVec2 centre{kButton.centre().x + 18, kButton.centre().y};
  const Colour colour = ready ? kReadyLabel : kBusyLabel;
  if (ready) {
    spaced_text(canvas, {centre.x + 1, centre.y + 1.5f}, label, FontFamily::title, 30,
                palette::black.with_alpha(150), 4);
  }
  const DesignRect drawn = spaced_text(canvas, centre, label, FontFamily::title, 30, colour, 4);

  // The play triangle left of the label: its middle 26 units before the text.
  const float middle = drawn.x - 26;
  // The triangle runs from 8.4 units left of its middle to 10.8 right of it, so its tip ends 15.2
  // units before the text, however wide the translated label is.
  constexpr float half_height = 12;
  canvas.list->AddTriangleFilled(
      canvas.at(ImVec2{middle - 0.7f * half_height, centre.y - half_height}),
      canvas.at(ImVec2{middle - 0.7f * half_height, centre.y + half_height}),
      canvas.at(ImVec2{middle + 0.9f * half_height, centre.y}), to_imgui(colour));
}

}  // namespace

void draw_play_button(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const AppView& view = frame.view;
  const bool ready = view.update_state == UpdateStateKind::ready;
  const bool clickable = ready && !frame.state.overlay_visible();
  const Response response = sense_area(canvas, kButton, {"play"}, !clickable);

  if (ready) {
    glow(canvas, kButton, 14, response.hovered ? 30 : 20,
         kReadyGlow.with_alpha(response.hovered ? 150 : 100));
  }
  big_button_face(canvas, kButton, face_state(ready, response));
  draw_label(canvas, ready, view.lang);

  if (clickable && response.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  // Ready without an outcome still shows the hand cursor, but a click then requests nothing.
  if (clickable && response.clicked && view.outcome != nullptr) {
    frame.actions.play = view.program;
  }
}

}  // namespace quarnel
