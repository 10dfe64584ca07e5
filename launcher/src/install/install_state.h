#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/update_error.h"
#include "config/data_folder.h"

namespace quarnel {

// state.json: what the last successful run installed.
struct InstallState {
  std::optional<std::uint64_t> version;  // absent counts as version 0
  std::optional<std::uint64_t> package;  // absent when that manifest had no native list

  bool operator==(const InstallState&) const = default;
};

// Values of any other type than an unsigned integer count as absent; so does anything that is
// not a JSON object.
InstallState parse_install_state(std::string_view text);
InstallState read_install_state(const DataFolder& data);

// {"package":N or null,"version":N}
std::string install_state_json(std::uint64_t version, std::optional<std::uint64_t> package);
Result<void, UpdateError> write_install_state(const DataFolder& data, std::uint64_t version,
                                              std::optional<std::uint64_t> package);

}  // namespace quarnel
