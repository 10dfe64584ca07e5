#pragma once

#include <string_view>

#include "common/kinds.h"

namespace quarnel {

// Whether a relative path read from a state file may be joined to a client's folder: the
// file-name rule for a flat folder, the tree-path rule for a tree.
bool passes_layout_rule(FileLayout layout, std::string_view path);

}  // namespace quarnel
