/*
 * Draws a column of link buttons, one for each address that is configured. The list of slots is
 * built anew on each draw, with absent links skipped so the rest close up. Each slot then gets its
 * frame, icon and label, and a click puts its address into the frame's actions as a URL to open.
 */
#include "ui/link_column.h"

#include <array>

#include "text/interface_texts.h"
#include "ui/link_icons.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"

namespace quarnel {
namespace {

// Holds the icon painter as a plain function pointer, so every painter must share this signature.
struct LinkStyle {
  TextKey label;
  Colour icon_colour;
  void (*draw_icon)(const Canvas&, ImVec2, Colour);
};

LinkStyle link_style(LinkKind kind) {
  switch (kind) {
    case LinkKind::discord:
      return {TextKey::Discord, {140, 150, 226}, draw_chat_bubble};
    case LinkKind::site:
      return {TextKey::Site, palette::gold, draw_globe};
    case LinkKind::wiki:
      return {TextKey::Wiki, palette::gold, draw_book};
    case LinkKind::signup:
      // Breaks out to the shared return below, which also covers any value outside the enum's
      // names; the function thus returns a style on every path.
      break;
  }
  return {TextKey::Account, palette::gold, draw_person_plus};
}

void draw_link(const MainFrame& frame, const LinkSlot& link) {
  const Canvas& canvas = frame.canvas;
  const DesignRect slot = link_slot_rect(link.slot);
  const bool overlay = frame.state.overlay_visible();
  const Response response =
      sense_area(canvas, slot, {"link", static_cast<int>(link.kind)}, overlay);
  const bool lit = response.hovered && !overlay;
  Colour tint = palette::white;
  if (lit) {
    glow(canvas, slot, 6, 14, palette::gold.with_alpha(70));
    tint = {255, 240, 225};
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  }
  nine_slice(canvas, slot, tint);
  const LinkStyle style = link_style(link.kind);
  const float centre_x = slot.centre().x;
  style.draw_icon(canvas, {centre_x, slot.y + 25}, style.icon_colour);
  draw_text_centred(canvas, {centre_x, slot.y + 54}, text(style.label, frame.view.lang),
                    FontFamily::proportional, 12.5f, palette::text_light);
  if (response.clicked) frame.actions.open_url = std::string(link.address);
}

}  // namespace

// A null pointer gives an empty list, and the column then draws nothing.
std::vector<LinkSlot> link_slots(const LauncherLinks* links) {
  std::vector<LinkSlot> slots;
  if (links == nullptr) return slots;
  // This array sets the order from top to bottom. It stores pointers to the optional addresses, so
  // they are not copied just to be tested.
  const std::array<std::pair<LinkKind, const std::optional<std::string>*>, 4> ordered = {{
      {LinkKind::discord, &links->discord},
      {LinkKind::site, &links->site},
      {LinkKind::wiki, &links->wiki},
      {LinkKind::signup, &links->signup},
  }};
  for (const auto& [kind, address] : ordered) {
    if (address->has_value()) {
      // The size before the insertion is the next free slot: with only discord and wiki set, they
      // take slots 0 and 1, and no gap is left for site.
      slots.push_back({kind, **address, static_cast<int>(slots.size())});
    }
  }
  return slots;
}

DesignRect link_slot_rect(int slot) {
  // Slots are 68 high and 80 apart, leaving 12 between them; slot 1 starts at 192.
  return {34, 112.0f + 80.0f * static_cast<float>(slot), 68, 68};
}

void draw_link_column(const MainFrame& frame) {
  for (const LinkSlot& link : link_slots(frame.view.links)) draw_link(frame, link);
}

}  // namespace quarnel
