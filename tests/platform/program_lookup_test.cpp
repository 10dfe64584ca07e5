#include "platform/program_lookup.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel::platform {
namespace {

TEST(ProgramLookup, LauncherFolderFirstThenEachPathFolder) {
  const std::vector<std::filesystem::path> expected = {"/opt/game", "/usr/local/bin", "/usr/bin"};
  EXPECT_EQ(program_search_folders("/opt/game/launcher", "/usr/local/bin::/usr/bin:"), expected);
  EXPECT_EQ(program_search_folders("/opt/game/launcher", ""),
            std::vector<std::filesystem::path>{"/opt/game"});
}

TEST(ProgramLookup, FindsTheProgramBesideTheLauncherBeforePath) {
  TempFolder folder;
  const auto beside = folder.write("curl", "#!/bin/sh\n");
  std::filesystem::permissions(beside, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(find_program("curl", folder.path() / "launcher"), beside);
}

TEST(ProgramLookup, FallsBackToPathAndSkipsFolders) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "sh");
  const auto found = find_program("sh", folder.path() / "launcher");
  ASSERT_TRUE(found.has_value());
  EXPECT_NE(found->parent_path(), folder.path());
  EXPECT_EQ(found->filename(), "sh");

  EXPECT_FALSE(find_program("quarnel-no-such-program", folder.path() / "launcher").has_value());
}

}  // namespace
}  // namespace quarnel::platform
