/*
 * Loads and saves the player's settings, reads the build marker and suggests where to install.
 * Loading is forgiving: whatever cannot be read or understood leaves the defaults of UserSettings.
 * Saving reports its failures as disk errors. load_settings and settings_json share the key names
 * "client", "close_on_play" and "lang", so a change to one needs the same change in the other.
 */
#include "config/user_settings.h"

#include "common/file_text.h"
#include "common/json.h"
#include "common/path_text.h"
#include "common/text.h"
#include "common/utf8.h"
#include "config/data_folder.h"
#include "platform/files/atomic_file.h"

namespace quarnel {

UserSettings load_settings(const std::filesystem::path& game_folder) {
  UserSettings settings;
  const auto text = read_file_text(DataFolder(game_folder).settings());
  if (!text || !is_valid_utf8(*text)) return settings;
  const auto root = parse_json(*text);
  if (!root || !root->is_object()) return settings;
  // The keys are read independently, so one with a wrong type keeps its default without costing
  // the others.
  if (const auto client = root->find("client"); client != root->end() && client->is_string()) {
    settings.client =
        parse_client(client->get_ref<const std::string&>()).value_or(ClientKind::main);
  }
  if (const auto lang = root->find("lang"); lang != root->end() && lang->is_string()) {
    settings.lang = parse_lang(lang->get_ref<const std::string&>());
  }
  if (const auto close = root->find("close_on_play"); close != root->end() && close->is_boolean()) {
    settings.close_on_play = close->get<bool>();
  }
  return settings;
}

std::string settings_json(const UserSettings& settings) {
  Json root = Json::object();
  root["client"] = std::string(client_name(settings.client));
  root["close_on_play"] = settings.close_on_play;
  // Left out when no language is chosen, so that loading finds no key and keeps the default.
  if (settings.lang) root["lang"] = std::string(lang_code(*settings.lang));
  return dump_compact(root);
}

Result<void, UpdateError> save_settings(const UserSettings& settings,
                                        const std::filesystem::path& game_folder) {
  const auto failure = [](const std::error_code& error) {
    return fail(
        UpdateError::disk(std::string(DataFolder::kSettingsName) + ": " + system_text(error)));
  };
  const DataFolder data(game_folder);
  std::error_code error;
  // The data folder may not exist before the first save, and the file below is written into it. A
  // folder that is already there is no error.
  std::filesystem::create_directories(data.path(), error);
  if (error) return failure(error);
  auto replaced = platform::replace_file_atomically(data.settings(), settings_json(settings));
  if (!replaced) return failure(replaced.error().error);
  return {};
}

std::optional<std::uint64_t> read_build_marker(const std::filesystem::path& game_folder) {
  // The marker is a short number, so the read is limited to 4096 bytes.
  const auto text = read_file_text(game_folder / "vormi_build.txt", 4096);
  if (!text || !is_valid_utf8(*text)) return std::nullopt;
  // Trimming lets the file end in a line break: "42\r\n" is parsed as "42".
  return parse_u64(trim(*text));
}

// LOCALAPPDATA is preferred over HOME; with a HOME of "/home/player" alone, the result is
// "/home/player/.local/share/QuarnelOfVormi". The text is empty when neither is usable, so callers
// must be ready for no suggestion.
std::string suggested_install_folder(const Environment& environment) {
  if (const auto local = environment.usable_text("LOCALAPPDATA")) {
    return display_path(path_from_text(*local) / "QuarnelOfVormi");
  }
  if (const auto home = environment.usable_text("HOME")) {
    return display_path(path_from_text(*home) / ".local" / "share" / "QuarnelOfVormi");
  }
  return {};
}

}  // namespace quarnel
