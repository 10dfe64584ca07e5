#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/environment.h"
#include "common/result.h"

namespace quarnel::platform {

// Every entry point takes the process environment: the Linux stand-in keeps its store under
// XDG_CONFIG_HOME (or HOME/.config) of that environment; Windows reads none of it.

// A failure of the registry: the system's error code and its text.
struct RegistryError {
  std::uint32_t code = 0;
  std::string message;
};

// A key of the current user's registry (a path such as "Software\\Name"), created or opened for
// writing; closed when dropped. Names of keys and values are compared without regard to case.
class UserRegistryKey {
 public:
  // Creates the key with any missing parents, or opens it when it exists.
  static Result<UserRegistryKey, RegistryError> create(const Environment& environment,
                                                       std::string_view path);

  UserRegistryKey(UserRegistryKey&&) noexcept;
  UserRegistryKey& operator=(UserRegistryKey&&) noexcept;
  ~UserRegistryKey();

  // REG_SZ: the text in UTF-16 with one terminating NUL, counted in the stored length.
  Result<void, RegistryError> set_text(std::string_view name, std::string_view text);
  // REG_DWORD: four bytes, little-endian.
  Result<void, RegistryError> set_number(std::string_view name, std::uint32_t value);

  struct State;

 private:
  explicit UserRegistryKey(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// A value read as text: REG_SZ, REG_EXPAND_SZ (not expanded) or REG_MULTI_SZ (its strings joined
// by line feeds), trailing NULs dropped. Nothing when the key or value is missing or of
// another type.
std::optional<std::string> read_user_text(const Environment& environment, std::string_view key,
                                          std::string_view name);

// A REG_DWORD value.
std::optional<std::uint32_t> read_user_number(const Environment& environment, std::string_view key,
                                              std::string_view name);

// Deletes the key with all its values and subkeys.
Result<void, RegistryError> delete_user_tree(const Environment& environment, std::string_view key);

}  // namespace quarnel::platform
