// The registry stand-in: current-user keys with typed values kept in one JSON file,
// $XDG_CONFIG_HOME/quarnel-of-vormi/registry.json (~/.config when that is not set). Every change
// is read, modified and written back whole through one atomic replacement.
#include <cerrno>
#include <mutex>

#include "common/file_text.h"
#include "common/json.h"
#include "common/text.h"
#include "platform/files/atomic_file.h"
#include "platform/shell/registry.h"

namespace quarnel::platform {

// An open key is just two names, with no file held open. Each write loads the store anew, so
// setting a value after the key was deleted creates the key again.
struct UserRegistryKey::State {
  std::filesystem::path store;
  std::string path;
};

namespace {

constexpr std::string_view kTextType = "REG_SZ";
constexpr std::string_view kNumberType = "REG_DWORD";

// One mutex serves every store path. It orders the threads of this process only, and being a
// function's static it exists by the time of its first use.
std::mutex& store_mutex() {
  static std::mutex mutex;
  return mutex;
}

RegistryError registry_error(const std::error_code& error) {
  return {static_cast<std::uint32_t>(error.value()), system_text(error)};
}

Result<std::filesystem::path, RegistryError> store_path(const Environment& environment) {
  std::filesystem::path base;
  const auto config_home = environment.raw("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over as if unset, so the store's place never depends on
  // the working folder.
  if (config_home && config_home->starts_with('/')) {
    base = *config_home;
  } else {
    const auto home = environment.raw("HOME");
    if (!home || home->empty()) {
      return fail(RegistryError{ENOENT, "no configuration folder (XDG_CONFIG_HOME, HOME)"});
    }
    base = std::filesystem::path(*home) / ".config";
  }
  return base / "quarnel-of-vormi" / "registry.json";
}

// A missing or damaged store holds no keys.
Json load_store(const std::filesystem::path& path) {
  const auto text = read_file_text(path);
  if (!text) return Json::object();
  auto store = parse_json(*text);
  if (!store || !store->is_object()) return Json::object();
  return std::move(*store);
}

Result<void, RegistryError> save_store(const std::filesystem::path& path, const Json& store) {
  std::error_code error;
  // The folders are missing before the first write; finding them already there is no error.
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return fail(registry_error(error));
  const auto written = replace_file_atomically(path, dump_compact(store));
  if (!written) return fail(registry_error(written.error().error));
  return {};
}

bool same_name(std::string_view a, std::string_view b) { return ascii_lower(a) == ascii_lower(b); }

// The member of `object` whose name matches without regard to case, or end().
Json::iterator find_name(Json& object, std::string_view name) {
  // The object's own lookup compares exact spelling, so the members are walked one by one.
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (same_name(it.key(), name)) return it;
  }
  return object.end();
}

// Runs `change` on the store's key object (created when missing) and writes the store back.
template <class Change>
Result<void, RegistryError> change_key(const std::filesystem::path& path, std::string_view key,
                                       Change change) {
  // The lock is held from loading to saving; otherwise two threads could load the same state and
  // the later save would drop the other's change. The mutex is not recursive, so `change` must not
  // call anything that locks it again.
  std::lock_guard lock(store_mutex());
  Json store = load_store(path);
  auto entry = find_name(store, key);
  if (entry == store.end() || !entry->is_object()) {
    // A member that is not an object cannot hold values. It is erased rather than overwritten
    // because its spelling may differ in case from `key`, which would leave two matching members.
    if (entry != store.end()) store.erase(entry);
    // A key path is one flat member name: creating "Software\Name" adds that single member and
    // none for "Software".
    store[std::string(key)] = Json::object();
    // The iterator is end() or erased at this point, so the new member has to be looked up.
    entry = find_name(store, key);
  }
  change(*entry);
  return save_store(path, store);
}

Result<void, RegistryError> set_value(const UserRegistryKey::State& state, std::string_view name,
                                      Json value) {
  return change_key(state.store, state.path, [&](Json& values) {
    // Erasing first keeps one member per name: setting "name" after "Name" leaves only "name". The
    // value is moved in, which works because change_key runs this function once.
    const auto existing = find_name(values, name);
    if (existing != values.end()) values.erase(existing);
    values[std::string(name)] = std::move(value);
  });
}

// The stored value object of the given type, or nothing.
std::optional<Json> read_value(const Environment& environment, std::string_view key,
                               std::string_view name, std::string_view type) {
  // The store nests as key path, then value name, then an object with "type" and "data". A gap at
  // any level, or a different type, reads as no value, so a number is never returned as text.
  const auto path = store_path(environment);
  if (!path) return std::nullopt;
  std::lock_guard lock(store_mutex());
  Json store = load_store(*path);
  const auto entry = find_name(store, key);
  if (entry == store.end() || !entry->is_object()) return std::nullopt;
  const auto value = find_name(*entry, name);
  if (value == entry->end() || !value->is_object()) return std::nullopt;
  const auto stored_type = value->find("type");
  const auto data = value->find("data");
  if (stored_type == value->end() || data == value->end() || *stored_type != type) {
    return std::nullopt;
  }
  return *data;
}

}  // namespace

// These members are defined here, where State is complete, because the unique_ptr must be able to
// delete it. A moved-from key has a null state_ and must not be used to set values, as the setters
// dereference it.
UserRegistryKey::UserRegistryKey(std::unique_ptr<State> state) : state_(std::move(state)) {}
UserRegistryKey::UserRegistryKey(UserRegistryKey&&) noexcept = default;
UserRegistryKey& UserRegistryKey::operator=(UserRegistryKey&&) noexcept = default;
UserRegistryKey::~UserRegistryKey() = default;

Result<UserRegistryKey, RegistryError> UserRegistryKey::create(const Environment& environment,
                                                               std::string_view path) {
  if (path.empty()) return fail(RegistryError{EINVAL, "empty key name"});
  auto store = store_path(environment);
  if (!store) return fail(store.error());
  // The empty change still creates the key and saves the store, so a folder that cannot be written
  // is reported here and not at the first value.
  const auto created = change_key(*store, path, [](Json&) {});
  if (!created) return fail(created.error());
  return UserRegistryKey(std::make_unique<State>(State{std::move(*store), std::string(path)}));
}

Result<void, RegistryError> UserRegistryKey::set_text(std::string_view name,
                                                      std::string_view text) {
  // The text is stored without a terminating NUL, unlike the form the header gives for REG_SZ.
  return set_value(*state_, name, Json{{"type", kTextType}, {"data", text}});
}

Result<void, RegistryError> UserRegistryKey::set_number(std::string_view name,
                                                        std::uint32_t value) {
  return set_value(*state_, name, Json{{"type", kNumberType}, {"data", value}});
}

std::optional<std::string> read_user_text(const Environment& environment, std::string_view key,
                                          std::string_view name) {
  const auto data = read_value(environment, key, name, kTextType);
  if (!data || !data->is_string()) return std::nullopt;
  // A text may carry NULs of its own at the end; they are dropped, so "ab" followed by two NULs
  // reads as "ab".
  std::string text = data->get<std::string>();
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::optional<std::uint32_t> read_user_number(const Environment& environment, std::string_view key,
                                              std::string_view name) {
  const auto data = read_value(environment, key, name, kNumberType);
  if (!data) return std::nullopt;
  const auto number = json_u64(*data);
  // The number is read as 64 bits and checked before narrowing: 4294967296 gives nothing, where a
  // bare cast would give 0.
  if (!number || *number > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

Result<void, RegistryError> delete_user_tree(const Environment& environment, std::string_view key) {
  const auto path = store_path(environment);
  if (!path) return fail(path.error());
  std::lock_guard lock(store_mutex());
  Json store = load_store(*path);
  // Subkeys are separate flat members, so the tree is found by prefix. The added backslash keeps
  // siblings apart: deleting "Software\A" also takes "software\a\B" but leaves "Software\AB".
  const std::string lowered = ascii_lower(key);
  bool found = false;
  for (auto it = store.begin(); it != store.end();) {
    const std::string name = ascii_lower(it.key());
    if (name == lowered || name.starts_with(lowered + "\\")) {
      // erase returns the following member, so only the other branch advances; advancing here as
      // well would skip one.
      it = store.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  // An unknown key is an error, and the store file is left unwritten.
  if (!found) return fail(RegistryError{ENOENT, "the key does not exist"});
  return save_store(*path, store);
}

}  // namespace quarnel::platform
