/*
 * Looks once at the picked folder to choose between it and a subfolder for the game.
 */
#include "setup/picked_folder.h"

#include "common/path_text.h"
#include "config/launcher_config.h"

namespace quarnel {

std::string folder_text_after_pick(const std::filesystem::path& picked) {
  std::error_code error;
  std::filesystem::directory_iterator listing(picked, error);
  // The order matters: `error` still holds the listing's result until `exists` overwrites it.
  const bool takes_the_game_itself =
      error || listing == std::filesystem::directory_iterator() ||
      (std::filesystem::exists(picked / kConfigFileName, error) &&
       !std::filesystem::is_directory(picked / kConfigFileName, error));
  return display_path(takes_the_game_itself ? picked : picked / "QuarnelOfVormi");
}

}  // namespace quarnel
