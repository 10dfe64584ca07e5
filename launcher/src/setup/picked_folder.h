#pragma once

#include <filesystem>
#include <string>

namespace quarnel {

// The folder field's new text after the user picked `picked` in the folder picker: the folder
// itself when it cannot be listed, is empty or holds an earlier installation's launcher.json;
// otherwise a new "QuarnelOfVormi" folder inside it.
std::string folder_text_after_pick(const std::filesystem::path& picked);

}  // namespace quarnel
