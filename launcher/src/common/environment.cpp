/*
 * Looks variables up in the stored snapshot; usable_text filters what raw finds, so a blank or
 * malformed value reads like an unset one.
 */
#include "common/environment.h"

#include "common/utf8.h"

namespace quarnel {

std::optional<std::string> Environment::raw(const std::string& name) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> Environment::usable_text(const std::string& name) const {
  auto value = raw(name);
  if (!value || !is_valid_utf8(*value) || trim(*value).empty()) return std::nullopt;
  return value;
}

}  // namespace quarnel
