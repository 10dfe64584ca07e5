/*
 * Draws the setup screen, where the player picks the game folder and the shortcuts and starts the
 * install. `draw_setup_screen` opens a screen panel, bundles the view, the actions and the drawing
 * tools into a `SetupFrame`, and passes it to one helper for each part of the screen. The helpers
 * read the view and record requests in the actions or call the shell; no helper keeps state
 * between frames. Painting runs from back to front, and the order in which the widgets are sensed
 * matters as well.
 */
#include "ui/setup_screen.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "text/interface_texts.h"
#include "text/setup_texts.h"
#include "ui/screen_context.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"
#include "window/screen_panel.h"
#include "window/wrapped_text.h"

namespace quarnel {
namespace {

constexpr DesignRect kWholeWindow{0, 0, kDesignWidth, kDesignHeight};
constexpr DesignRect kTopBar{14, 14, 1252, 40};
const ImVec2 kIconCentre{38, 34};
constexpr float kIconSize = 26;
constexpr float kNameLeft = 56;
constexpr float kNameCentreY = 34;
constexpr char kWindowName[] = "Quarnel of Vormi Launcher";
constexpr DesignRect kCrest{574, 4, 132, 47};
constexpr DesignRect kClose{1214, 20, 28, 28};
const ImVec2 kCloseCentre{1228, 34};
constexpr float kLogoWidth = 440;
constexpr float kLogoHeight = 293.07144f;
// The logo is placed by its centre at (640, 215), so changing its size leaves it centred; at the
// present size its left edge is at x 420.
constexpr DesignRect kLogo{640 - kLogoWidth / 2, 215 - kLogoHeight / 2, kLogoWidth, kLogoHeight};

constexpr DesignRect kPanel{290, 400, 700, 360};
constexpr Colour kPanelFill{12, 9, 8, 236};
constexpr float kTextLeft = 318;
constexpr float kHeadingCentreY = 434;
constexpr float kLabelCentreY = 474;
// The field ends at x 788, 14 units before the folder button, whose right edge at 962 is also that
// of the install button.
constexpr DesignRect kField{318, 490, 470, 38};
constexpr Colour kFieldFill{10, 8, 7};
constexpr float kFieldMarginX = 10;
constexpr float kFieldMarginY = 8;
constexpr DesignRect kFolderButton{802, 490, 160, 38};
const ImVec2 kNoteAt{318, 540};
constexpr float kNoteWrap = 640;
constexpr DesignRect kDesktopBox{318, 596, 24, 24};
// With 4 units added around each box, the areas of the two check boxes end at y 624 and begin at y
// 630, so they do not overlap.
constexpr DesignRect kStartMenuBox{318, 634, 24, 24};
constexpr float kBoxLabelLeft = 354;
const ImVec2 kErrorAt{318, 680};
// The rows end 14 units left of the install button, and four rows of 13.5 from y 680 stay inside
// the panel; a longer text ends in "…" on the last row.
constexpr float kErrorWrap = 400;
constexpr std::size_t kErrorRows = 4;
constexpr DesignRect kInstall{732, 660, 230, 76};
constexpr Colour kInstallGlow{247, 92, 32, 100};
constexpr Colour kInstallGlowHovered{247, 92, 32, 150};
constexpr Colour kInstallLabel{255, 243, 222};
constexpr Colour kInstallLabelDisabled{118, 104, 94};

// The text cursor blinks while the field is edited; a frame every so often keeps it blinking.
constexpr std::chrono::milliseconds kCursorBlink(400);

// It holds references only, so it must not outlive the `draw_setup_screen` call that builds it.
struct SetupFrame {
  const SetupView& view;
  SetupActions& actions;
  WindowShell& shell;
  const Canvas& canvas;
  const TextureSet& textures;
  RepaintRequest& repaint;
};

// A widget also fires when a press that began elsewhere is released over it.
bool fires(const Canvas& canvas, const DesignRect& rect, bool clicked) {
  if (clicked) return true;
  // This second path looks at the mouse directly and knows nothing of a disabled widget, so
  // callers that can be disabled must check that themselves. The hover flag is needed because the
  // item that took the press may still be active at the release.
  return ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
         canvas.at(rect).contains(ImGui::GetIO().MousePos) &&
         ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
}

void fill_rect(const Canvas& canvas, const DesignRect& rect, Colour colour, float radius) {
  const ScreenRect area = canvas.at(rect);
  canvas.list->AddRectFilled(area.min, area.max, to_imgui(colour), canvas.len(radius));
}

void outline_rect(const Canvas& canvas, const DesignRect& rect, Colour colour, float radius,
                  float width) {
  const ScreenRect area = canvas.at(rect);
  canvas.list->AddRect(area.min, area.max, to_imgui(colour), canvas.len(radius), 0,
                       canvas.len(width));
}

// A text on one line whose left edge and vertical centre are given.
void draw_text_at_centre_line(const Canvas& canvas, float left, float centre_y,
                              std::string_view text, FontFamily family, float size, Colour colour) {
  const ImVec2 extent = text_size(canvas, text, family, size);
  draw_text(canvas, {left, centre_y - extent.y / 2}, text, family, size, colour);
}

// The background picture covers the whole window and has to come first; the bar, icon, name, crest
// and logo are painted over it.
void draw_backdrop(const SetupFrame& frame) {
  const Canvas& canvas = frame.canvas;
  draw_texture(canvas, frame.textures.hero, kWholeWindow);
  fill_rect(canvas, kTopBar, palette::black.with_alpha(140), 6);
  draw_texture(
      canvas, frame.textures.title_icon,
      {kIconCentre.x - kIconSize / 2, kIconCentre.y - kIconSize / 2, kIconSize, kIconSize});
  draw_text_at_centre_line(canvas, kNameLeft, kNameCentreY, kWindowName, FontFamily::title, 16,
                           palette::text_light);
  draw_texture(canvas, frame.textures.crest, kCrest);
  draw_texture(canvas, frame.textures.logo, kLogo);
}

// Only the cross is painted here, as two lines reaching 6 units from the centre in each direction;
// `sense_top_bar` handles the clicks.
void draw_close_glyph(const Canvas& canvas) {
  const ImVec2 centre = canvas.at(kCloseCentre);
  const float arm = canvas.len(6);
  const ImU32 colour = to_imgui(palette::text_muted);
  canvas.list->AddLine({centre.x - arm, centre.y - arm}, {centre.x + arm, centre.y + arm}, colour,
                       canvas.len(1.2f));
  canvas.list->AddLine({centre.x + arm, centre.y - arm}, {centre.x - arm, centre.y + arm}, colour,
                       canvas.len(1.2f));
}

// The bar is sensed before the close button, so that the button wins over it.
void sense_top_bar(const SetupFrame& frame) {
  const Canvas& canvas = frame.canvas;
  // The window move is handed to the shell once a drag of the bar starts, so a plain click on the
  // bar moves nothing.
  if (sense_area(canvas, kTopBar, {"titlebar"}, false).drag_started) frame.shell.start_move();
  const Response close = hit_area(canvas, kClose, {"closeb"}, false);
  if (fires(canvas, kClose, close.clicked)) frame.shell.close();
}

void draw_panel(const SetupFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const Lang lang = frame.view.lang;
  fill_rect(canvas, kPanel, kPanelFill, 12);
  outline_rect(canvas, kPanel, palette::bronze, 12, 1.6f);
  draw_text_at_centre_line(canvas, kTextLeft, kHeadingCentreY, setup_text(SetupText::Title, lang),
                           FontFamily::title, 20, palette::text_light);
  draw_text_at_centre_line(canvas, kTextLeft, kLabelCentreY, text(TextKey::GameFolder, lang),
                           FontFamily::proportional, 14.5f, palette::text_muted);
}

// The one stock widget of the screens: a single-line text editor over the painted field.
void draw_folder_field(const SetupFrame& frame) {
  const Canvas& canvas = frame.canvas;
  fill_rect(canvas, kField, kFieldFill, 6);
  outline_rect(canvas, kField, palette::bronze, 6, 1.0f);

  const FontChoice font = canvas.font(FontFamily::proportional, 14.5f);
  // Without a font the painted field stays visible but cannot be edited. The return comes before
  // the first push, so nothing is left to pop.
  if (font.font == nullptr) return;
  // The margins leave an editor of 450 by 22 units inside the 470 by 38 field.
  const DesignRect editor{kField.x + kFieldMarginX, kField.y + kFieldMarginY,
                          kField.width - 2 * kFieldMarginX, kField.height - 2 * kFieldMarginY};
  const ScreenRect area = canvas.at(editor);
  ImGui::SetCursorScreenPos(area.min);
  ImGui::PushFont(font.font);
  // The font may be baked at another size than the one wanted, and the window scale makes up the
  // difference: a font baked at 20 and wanted at 29 gets a scale of 1.45.
  ImGui::SetWindowFontScale(font.size / font.font->FontSize);
  // The padding centres the line in the editor: an area 33 pixels high with 21-pixel text gets 6
  // above and below. It stays at 0 when the text is taller than the area.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      {0, std::max((area.height() - font.size) / 2, 0.0f)});
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  // The stock frame is made transparent in all its states so that the field painted above shows
  // through.
  ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette::text_light));
  ImGui::SetNextItemWidth(area.width());
  // ImGui edits a string in place, so it gets a copy and the view stays untouched. The text
  // reaches the actions only on a frame in which it was changed.
  std::string folder(frame.view.folder_text);
  if (ImGui::InputText("##folder", &folder)) frame.actions.folder_text = std::move(folder);
  if (ImGui::IsItemActive()) frame.repaint.within(kCursorBlink);
  // The counts must match the four colours and two style variables pushed above. The font scale
  // belongs to the window, so leaving it set would resize ImGui text drawn later in this panel.
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(2);
  ImGui::SetWindowFontScale(1.0f);
  ImGui::PopFont();
}

void draw_folder_button(const SetupFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const bool enabled = !frame.view.busy;
  const bool clicked =
      framed_button(canvas, kFolderButton, setup_text(SetupText::ChooseFolder, frame.view.lang),
                    {"pick"}, enabled);
  // `enabled` is tested again because `fires` would also accept a release over the disabled
  // button.
  if (enabled && fires(canvas, kFolderButton, clicked)) frame.actions.pick_folder = true;
}

// A note that blocks is shown in red, and any other in the muted colour.
void draw_note(const SetupFrame& frame) {
  const FolderNote& note = frame.view.note;
  draw_wrapped_text(frame.canvas, kNoteAt, note.text, FontFamily::proportional, 14,
                    note.blocks ? palette::error_red : palette::text_muted, kNoteWrap);
}

// A check box and its label; returns whether it was clicked. It stays enabled while busy.
bool check_box(const SetupFrame& frame, const DesignRect& box, bool checked, std::string_view label,
               int index) {
  const Canvas& canvas = frame.canvas;
  // A negative shrink widens the box: the desktop box at (318, 596) is sensed from (314, 592) over
  // 32 by 32 units. The same area goes to `fires`, so both ways of clicking agree.
  const DesignRect hit = box.shrunk(-4);
  const Response response = hit_area(canvas, hit, {"check", index}, false);
  outline_rect(canvas, box, palette::bronze, 4, 1.4f);
  if (checked) tick_mark(canvas, box, palette::gold);
  draw_text_at_centre_line(canvas, kBoxLabelLeft, box.centre().y, label, FontFamily::proportional,
                           14.5f, palette::text_light);
  return fires(canvas, hit, response.clicked);
}

// The ticks come from the view, and a click asks for a toggle, not for a particular value. The
// last argument keeps the ids of the two boxes apart.
void draw_check_boxes(const SetupFrame& frame) {
  const Lang lang = frame.view.lang;
  if (check_box(frame, kDesktopBox, frame.view.desktop_shortcut,
                setup_text(SetupText::DesktopShortcut, lang), 0)) {
    frame.actions.toggle_desktop_shortcut = true;
  }
  if (check_box(frame, kStartMenuBox, frame.view.start_menu_shortcut,
                setup_text(SetupText::StartMenuShortcut, lang), 1)) {
    frame.actions.toggle_start_menu_shortcut = true;
  }
}

// The text is wrapped to the room left of the install button; nothing is drawn while the view has
// no error.
void draw_error_line(const SetupFrame& frame) {
  if (!frame.view.error_text) return;
  const Canvas& canvas = frame.canvas;
  draw_rows(canvas, kErrorAt,
            wrap_rows(canvas, *frame.view.error_text, FontFamily::proportional, 13.5f, kErrorWrap,
                      kErrorRows),
            FontFamily::proportional, 13.5f, palette::error_red);
}

ButtonState install_state(bool enabled, const Response& response) {
  if (!enabled) return ButtonState::disabled;
  if (response.held) return ButtonState::pressed;
  return response.hovered ? ButtonState::hovered : ButtonState::normal;
}

// The button follows `install_enabled`, while its wording follows `busy`, so the two can change
// independently. Both sensing calls use the same id, which keeps it one widget when it is enabled
// or disabled.
void draw_install_button(const SetupFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const bool enabled = frame.view.install_enabled;
  const Response response = enabled ? hit_area(canvas, kInstall, {"install"}, false)
                                    : sense_area(canvas, kInstall, {"install"}, true);
  if (enabled)
    glow(canvas, kInstall, 14, 22, response.hovered ? kInstallGlowHovered : kInstallGlow);
  big_button_face(canvas, kInstall, install_state(enabled, response));
  const SetupText label = frame.view.busy ? SetupText::Installing : SetupText::Install;
  spaced_text(canvas, kInstall.centre(), upper(setup_text(label, frame.view.lang)),
              FontFamily::title, 26, enabled ? kInstallLabel : kInstallLabelDisabled, 3);
  // As with the folder button, the check on `enabled` keeps a release over the disabled button
  // from starting an install.
  if (enabled && fires(canvas, kInstall, response.clicked)) frame.actions.install = true;
}

}  // namespace

void draw_setup_screen(const SetupView& view, SetupActions& actions, WindowShell& shell,
                       const ScreenKit& kit, RepaintRequest& repaint) {
  const DesignSpace space = begin_screen_panel("setup");
  // This comes before any widget is sensed, and is skipped when the kit has no widget state.
  if (kit.widgets != nullptr) kit.widgets->begin_frame();
  // An empty set takes the place of missing textures, so the helpers need no null check. It is
  // static because the canvas and the frame refer to it or its members after this point.
  static const TextureSet kNoTextures{};
  const TextureSet& textures = kit.textures != nullptr ? *kit.textures : kNoTextures;
  const Canvas canvas{ImGui::GetWindowDrawList(), space, kit.fonts, textures.btn, kit.widgets};
  const SetupFrame frame{view, actions, shell, canvas, textures, repaint};

  draw_backdrop(frame);
  draw_close_glyph(canvas);
  draw_panel(frame);
  // The field comes before the other widgets: a click elsewhere ends its editing in time for
  // that widget to take the click in the same frame.
  draw_folder_field(frame);
  draw_folder_button(frame);
  draw_note(frame);
  draw_check_boxes(frame);
  draw_error_line(frame);
  draw_install_button(frame);
  // The top bar is sensed last, although its glyph was painted near the start; sensing takes no
  // part in the painting order.
  sense_top_bar(frame);
  end_screen_panel();
}

}  // namespace quarnel
