#include "install/discard_folder.h"

#include <array>
#include <cstdint>
#include <optional>

#include "common/job.h"
#include "common/text.h"
#include "install/folder_entry.h"
#include "platform/files/file_tries.h"
#include "platform/files/remove_tree.h"
#include "platform/process/random_bytes.h"

namespace quarnel {
namespace {

// A name no other discard of this data folder uses.
std::string fresh_name() {
  std::array<std::uint8_t, 8> bytes{};
  if (!platform::fill_random_bytes(bytes)) return "folder";
  return encode_hex(bytes.data(), bytes.size());
}

// Nothing waits for the removal: a process that ends first leaves the rest to clear_discarded.
void remove_in_background(const std::filesystem::path& path) {
  auto removal =
      start_job([path](std::stop_token) { static_cast<void>(platform::remove_tree(path)); });
  if (removal) {
    removal->abandon();
  } else {
    static_cast<void>(platform::remove_tree(path));
  }
}

// The folder's new name inside the discarded folder, or nothing when it stays where it is.
std::optional<std::filesystem::path> move_into_discarded(const DataFolder& data,
                                                         const std::filesystem::path& folder) {
  if (!anything_at(folder)) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(data.discarded(), error);
  if (error) return std::nullopt;
  std::filesystem::path discarded = data.discarded() / fresh_name();
  // One try: a folder that holds a running program cannot be renamed on Windows, and waiting for
  // it would only stand between the player and the game.
  if (platform::try_move(folder, discarded).error) return std::nullopt;
  return discarded;
}

}  // namespace

void discard_folder(const DataFolder& data, const std::filesystem::path& folder) {
  if (auto discarded = move_into_discarded(data, folder)) remove_in_background(*discarded);
}

void clear_discarded(const DataFolder& data) {
  if (anything_at(data.discarded())) remove_in_background(data.discarded());
}

void discard_leftovers(const DataFolder& data) {
  static_cast<void>(move_into_discarded(data, data.backup()));
  clear_discarded(data);
}

}  // namespace quarnel
