#include "install/layout_rule.h"

#include "manifest/path_rules.h"

namespace quarnel {

bool passes_layout_rule(const LauncherConfig& client, std::string_view path) {
  if (client.client == ClientKind::unity) return check_tree_path(path).has_value();
  return check_file_name(path).has_value();
}

}  // namespace quarnel
