/*
 * Reads, writes and deletes values under the current user's registry root. Writing goes through a
 * key object that owns one open handle from creation to destruction, while reading takes a path
 * and opens and closes the key itself. The setters share one raw write and the readers one raw
 * read; the typed functions around them settle value types and byte layouts. Failed writes and
 * deletions carry the status code with the system's text, whereas a failed read gives an empty
 * optional without a reason.
 */
#include <windows.h>

#include <vector>

#include "platform/encoding/wide_text.h"
#include "platform/shell/registry.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

// Owns the open key; a null handle means there is nothing to close, so a state whose creation
// failed can be destroyed like the others.
struct UserRegistryKey::State {
  HKEY key = nullptr;
  ~State() {
    if (key != nullptr) RegCloseKey(key);
  }
};

namespace {

RegistryError registry_error(LSTATUS status) {
  const auto code = static_cast<std::uint32_t>(status);
  return {code, windows_error_text(code)};
}

Result<void, RegistryError> set_raw(HKEY key, std::string_view name, DWORD type, const void* data,
                                    DWORD size) {
  const LSTATUS status =
      RegSetValueExW(key, to_wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size);
  if (status != ERROR_SUCCESS) return fail(registry_error(status));
  return {};
}

// Every byte of a value, with its type.
std::optional<std::pair<DWORD, std::vector<BYTE>>> read_raw(std::string_view key,
                                                            std::string_view name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, to_wide(key).c_str(), 0, KEY_QUERY_VALUE, &opened) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::wstring value_name = to_wide(name);
  std::optional<std::pair<DWORD, std::vector<BYTE>>> result;
  // The value can grow between the two calls; a few attempts settle it.
  for (int attempt = 0; attempt < 4 && !result; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    // With a null buffer this call reports just the type and byte size, which sizes the buffer for
    // the second call.
    if (RegQueryValueExW(opened, value_name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      break;
    }
    std::vector<BYTE> data(size);
    const LSTATUS status =
        RegQueryValueExW(opened, value_name.c_str(), nullptr, &type, data.data(), &size);
    // The value outgrew the buffer, so the next attempt asks for the size anew; after four such
    // rounds the result stays empty.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    // The second call sets the size to the bytes it really wrote, fewer than allotted if the value
    // shrank in between.
    data.resize(size);
    result.emplace(type, std::move(data));
  }
  RegCloseKey(opened);
  return result;
}

}  // namespace

UserRegistryKey::UserRegistryKey(std::unique_ptr<State> state) : state_(std::move(state)) {}
UserRegistryKey::UserRegistryKey(UserRegistryKey&&) noexcept = default;
UserRegistryKey& UserRegistryKey::operator=(UserRegistryKey&&) noexcept = default;
UserRegistryKey::~UserRegistryKey() = default;

Result<UserRegistryKey, RegistryError> UserRegistryKey::create(const Environment&,
                                                               std::string_view path) {
  auto state = std::make_unique<State>();
  const LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, to_wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &state->key, nullptr);
  if (status != ERROR_SUCCESS) {
    // The destructor must not close whatever the failed call may have left in the handle.
    state->key = nullptr;
    return fail(registry_error(status));
  }
  return UserRegistryKey(std::move(state));
}

Result<void, RegistryError> UserRegistryKey::set_text(std::string_view name,
                                                      std::string_view text) {
  std::u16string data = utf8_to_utf16(text);
  // The stored size of a text value includes its closing NUL: "ab" is written as three units, six
  // bytes.
  data.push_back(u'\0');
  return set_raw(state_->key, name, REG_SZ, data.data(),
                 static_cast<DWORD>(data.size() * sizeof(char16_t)));
}

Result<void, RegistryError> UserRegistryKey::set_number(std::string_view name,
                                                        std::uint32_t value) {
  // The number is laid out lowest byte first, as REG_DWORD requires: 0x01020304 becomes 04 03 02
  // 01.
  const BYTE data[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                        static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  return set_raw(state_->key, name, REG_DWORD, data, sizeof data);
}

std::optional<std::string> read_user_text(const Environment&, std::string_view key,
                                          std::string_view name) {
  const auto raw = read_raw(key, name);
  if (!raw) return std::nullopt;
  const auto& [type, data] = *raw;
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return std::nullopt;
  // Halving drops an odd last byte, so five bytes give two units and the loop stays within the
  // data.
  std::u16string text(data.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  // The closing NULs are already gone here, so those left separate entries: a, NUL, b, NUL, NUL
  // comes out as "a", a line break and "b".
  if (type == REG_MULTI_SZ) {
    for (char16_t& unit : text) {
      if (unit == u'\0') unit = u'\n';
    }
  }
  return utf16_to_utf8(text);
}

std::optional<std::uint32_t> read_user_number(const Environment&, std::string_view key,
                                              std::string_view name) {
  const auto raw = read_raw(key, name);
  // The size check guards the four indexed reads below; a value of another type or length counts
  // as absent.
  if (!raw || raw->first != REG_DWORD || raw->second.size() != 4) return std::nullopt;
  const auto& data = raw->second;
  return static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
         (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
}

// Removes the key with its values and subkeys; a key that does not exist is reported as a failure
// too.
Result<void, RegistryError> delete_user_tree(const Environment&, std::string_view key) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, to_wide(key).c_str());
  if (status != ERROR_SUCCESS) return fail(registry_error(status));
  return {};
}

}  // namespace quarnel::platform
