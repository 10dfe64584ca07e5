/*
 * Chooses the manifest's path check by layout and keeps only whether it passed.
 */
#include "install/layout_rule.h"

#include "manifest/path_rules.h"

namespace quarnel {

bool passes_layout_rule(FileLayout layout, std::string_view path) {
  if (layout == FileLayout::tree) return check_tree_path(path).has_value();
  return check_file_name(path).has_value();
}

}  // namespace quarnel
