/*
 * Checks the size bound and the error texts of reading launcher.json from a real temporary folder,
 * and that the link reader keeps to the same bound.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include "config/launcher_links.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

// A launcher.json of `size` bytes: a link, then blanks.
std::string config_of_size(std::size_t size) {
  std::string text = R"({"links":{"site":"https://s.example/x"}})";
  // Blanks after the object leave the JSON valid, so size is all that varies. A size below the
  // object's own length would cut it instead.
  text.resize(size, ' ');
  return text;
}

TEST(ConfigFile, ReadUpToItsBoundAndRefusedPastIt) {
  TempFolder folder;
  folder.write("launcher.json", config_of_size(kMaxConfigBytes));
  const auto whole = read_config_file(folder.path());
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(whole->size(), kMaxConfigBytes);
  EXPECT_EQ(read_links(folder.path(), "https://games.example/updates/live/manifest.json").site,
            "https://s.example/x");

  // The same document one byte longer: its link is still there to be found, so only the bound can
  // explain the default below.
  folder.write("launcher.json", config_of_size(kMaxConfigBytes + 1));
  const auto refused = read_config_file(folder.path());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), UpdateError::config_too_large(kMaxConfigBytes));
  // Its links are not read either: the defaults stand.
  EXPECT_EQ(read_links(folder.path(), "https://games.example/updates/live/manifest.json").site,
            "https://games.example/");
}

TEST(ConfigFile, AFileThatCannotBeReadNamesTheReason) {
  TempFolder folder;
  const auto missing = read_config_file(folder.path());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), UpdateError::config("launcher.json: No such file or directory"));

  // Writing a file beneath that name makes launcher.json a directory. On Linux a directory can be
  // opened for reading and fails only when read, so an error at that later step must be reported
  // too.
  folder.write("launcher.json/inside", "a folder where the file belongs");
  const auto folder_instead = read_config_file(folder.path());
  ASSERT_FALSE(folder_instead);
  EXPECT_EQ(folder_instead.error(), UpdateError::config("launcher.json: Is a directory"));
}

}  // namespace
}  // namespace quarnel
