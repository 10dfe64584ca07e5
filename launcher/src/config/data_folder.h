#pragma once

#include <filesystem>
#include <string_view>

namespace quarnel {

inline constexpr std::string_view kDataFolderName = ".quarnel_launcher";

// The launcher's own folder inside a game (or client) folder, and where each thing it keeps
// there lies. Nothing is made or read here: this only names the places.
class DataFolder {
 public:
  static constexpr std::string_view kSettingsName = "settings.json";
  // The lock file that the update run holding the folder keeps locked.
  static constexpr std::string_view kUpdateLockName = "update.lock";

  explicit DataFolder(const std::filesystem::path& game_folder)
      : path_(game_folder / kDataFolderName) {}

  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path settings() const { return path_ / kSettingsName; }
  // What the last successful run installed.
  std::filesystem::path state() const { return path_ / "state.json"; }
  // The files the launcher installed and has not removed.
  std::filesystem::path owned() const { return path_ / "owned.json"; }
  // The key the releases are signed with since a key handover was followed.
  std::filesystem::path trusted_key() const { return path_ / "trusted_key.json"; }
  std::filesystem::path hash_cache() const { return path_ / "hashcache.txt"; }
  // What the pieces of installed contents hash to, so an update need not read them to know.
  std::filesystem::path piece_hashes() const { return path_ / "piecehashes.txt"; }
  // The moves of a swap in progress, on the disk before the first one.
  std::filesystem::path journal() const { return path_ / "journal.json"; }
  std::filesystem::path update_lock() const { return path_ / kUpdateLockName; }
  // Verified downloads named by their SHA-256, partial downloads and pieces.
  std::filesystem::path stage() const { return path_ / "stage"; }
  // The previous files set aside during one swap.
  std::filesystem::path backup() const { return path_ / "backup"; }
  // Folders of settled runs (a backup, a stage) that are being deleted off the run's path.
  std::filesystem::path discarded() const { return path_ / "discarded"; }
  // Made by a launcher that the setup window started, once its window is on screen: until then
  // the setup window stays, so the player never looks at an empty desktop.
  std::filesystem::path window_shown() const { return path_ / "window-shown"; }
  // The last news feed received.
  std::filesystem::path feed() const { return path_ / "feed.json"; }

 private:
  std::filesystem::path path_;
};

}  // namespace quarnel
