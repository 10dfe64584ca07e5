#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "config/client_target.h"
#include "manifest/native_list.h"

namespace quarnel {

// After a successful install: deletes the files named in owned.json that the new list no
// longer has, then writes the new list's paths to owned.json, followed by any dropped file that
// could not be deleted (the next update tries again). Never touched: paths of the new list,
// paths failing the client's layout rule, the game and launcher programs (the list's names and
// the running program's file name, ASCII case ignored), folders, links, and anything reached
// through a link. For the Unity client the folders emptied by a deletion are removed too, up to
// but never including the client's folder. Returns the deleted paths; never fails.
std::vector<std::string> remove_unlisted(const ClientTarget& client,
                                         const std::filesystem::path& launcher_program,
                                         const NativePayload& native);

}  // namespace quarnel
