#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/launcher_links.h"
#include "ui/screen_context.h"

namespace quarnel {

enum class LinkKind : std::uint8_t { discord, site, wiki, signup };

// A present link and the slot it takes.
struct LinkSlot {
  LinkKind kind;
  std::string_view address;
  int slot;
};

// The present links in their fixed order, closing up over the absent ones.
std::vector<LinkSlot> link_slots(const LauncherLinks* links);

// The rectangle of slot k.
DesignRect link_slot_rect(int slot);

// The column of link buttons; a click asks to open the link's address.
void draw_link_column(const MainFrame& frame);

}  // namespace quarnel
