/*
 * Runs roll_back on a ClientFolder laid out by hand and checks where files end up: at their listed
 * path, in the stage folder or in the backup folder. In these journal entries the flag is true
 * where an old file waits in the backup and false where none does. The digest is the stage name
 * the new file would go back under.
 */
#include "install/roll_back.h"

#include <gtest/gtest.h>

#include "install_fixture.h"

namespace quarnel {
namespace {

TEST(RollBack, KeepsANewFileWithAMalformedShaNowhere) {
  ClientFolder client;
  client.put("a.pack", "new");
  client.put(".quarnel_launcher/backup/a.pack", "old");
  ASSERT_TRUE(roll_back(client.config(), std::vector<JournalEntry>{{true, "a.pack", "ABC"}}));
  EXPECT_EQ(client.read("a.pack"), "old");
  EXPECT_FALSE(client.has(".quarnel_launcher/stage/ABC"));
  EXPECT_FALSE(client.has(".quarnel_launcher/backup/a.pack"));
}

TEST(RollBack, ReplacesAStagedFileOfTheSameNameAndMakesTheStageFolder) {
  ClientFolder client;
  const std::string sha(64, 'd');
  client.put("a.pack", "moved in");
  // The digest is 64 times 'd', not the hash of this text: roll_back names the staged file by the
  // journal entry and does not check its content.
  ASSERT_TRUE(roll_back(client.config(), std::vector<JournalEntry>{{false, "a.pack", sha}}));
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + sha), "moved in");
  client.put("a.pack", "moved in again");
  ASSERT_TRUE(roll_back(client.config(), std::vector<JournalEntry>{{false, "a.pack", sha}}));
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + sha), "moved in again");
  EXPECT_FALSE(client.has("a.pack"));
}

TEST(RollBack, FailuresAreJoinedLastEntryFirst) {
  ClientFolder client;
  // Each path holds a folder that is not empty and whose name cannot go to the stage folder:
  // it can neither be set aside nor deleted, so the old file cannot return.
  for (const char* name : {"a.pack", "b.pack"}) {
    client.put(std::string(name) + "/inner", "x");
    client.put(std::string(".quarnel_launcher/backup/") + name, "old");
  }
  // A failure at b.pack does not keep a.pack from being tried, so both reasons appear in the
  // error.
  const std::vector<JournalEntry> entries{{true, "a.pack", "bad"}, {true, "b.pack", "bad"}};
  const auto result = roll_back(client.config(), entries);
  ASSERT_FALSE(result);
  const std::string reason = std::make_error_code(std::errc::directory_not_empty).message();
  EXPECT_EQ(result.error(), "b.pack: " + reason + "; a.pack: " + reason);
  EXPECT_EQ(client.read(".quarnel_launcher/backup/a.pack"), "old");
}

TEST(RollBack, AnOldFileThatCannotReturnIsReported) {
  ClientFolder client;
  const std::string sha(64, '1');
  client.put(".quarnel_launcher/backup/Data/x.bin", "old");
  // Data/x.bin needs a folder named Data, and this file occupies that name, so the backup has
  // nowhere to go.
  client.put("Data", "a file where the folder Data was");
  const auto result =
      roll_back(client.config(), std::vector<JournalEntry>{{true, "Data/x.bin", sha}});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().rfind("Data/x.bin: ", 0), 0u) << result.error();
  EXPECT_EQ(client.read(".quarnel_launcher/backup/Data/x.bin"), "old");
}

}  // namespace
}  // namespace quarnel
