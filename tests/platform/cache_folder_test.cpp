/*
 * Checks which folder user_cache_folder picks for given environment variables, passed in as a map
 * so that the real environment plays no part.
 */
#include "platform/files/cache_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace quarnel {
namespace {

TEST(UserCacheFolder, FollowsXdgCacheHomeThenHome) {
  struct Case {
    std::map<std::string, std::string> variables;
    std::optional<std::filesystem::path> folder;
  };
  const Case cases[] = {
      {{{"XDG_CACHE_HOME", "/var/cache/me"}, {"HOME", "/home/me"}},
       "/var/cache/me/quarnel-of-vormi"},
      {{{"HOME", "/home/me"}}, "/home/me/.cache/quarnel-of-vormi"},
      // A relative XDG_CACHE_HOME is invalid and ignored.
      {{{"XDG_CACHE_HOME", "cache"}, {"HOME", "/home/me"}}, "/home/me/.cache/quarnel-of-vormi"},
      {{{"HOME", "  "}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::user_cache_folder(Environment(c.variables)), c.folder)
        << (c.folder ? c.folder->string() : "none");
  }
}

}  // namespace
}  // namespace quarnel
