/*
 * Tests the undo of an update that ended halfway. Each test builds the folder such a process
 * leaves, with a journal, files set aside in the backup folder and new files in place or staged,
 * and then calls recover_interrupted. For each journal entry with a valid path, the new file goes
 * back to the stage folder under its digest and the old one returns from the backup. The journal
 * is deleted last, so an undo that fails can be repeated by the next run.
 */
#include "install/recover_interrupted.h"

#include <gtest/gtest.h>

#include "install/journal.h"
#include "install_fixture.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

const std::string kShaA(64, 'a');
const std::string kShaB(64, 'b');
const std::string kShaC(64, 'c');

// A failed ASSERT leaves only this helper, not the test that called it. It is a function of type
// void because ASSERT needs one.
void write(const ClientFolder& client, const std::vector<JournalEntry>& entries) {
  ASSERT_TRUE(write_journal(client.data(), entries));
}

TEST(RecoverInterrupted, WithoutAJournalNothingHappens) {
  ClientFolder client;
  client.put("a.pack", "mine");
  // A backup alone does not prove an interrupted update, so without a journal it is not put back
  // over the user's file.
  client.put(".quarnel_launcher/backup/a.pack", "left over");
  ASSERT_TRUE(recover_interrupted(client.config()));
  EXPECT_EQ(client.read("a.pack"), "mine");
  EXPECT_EQ(client.read(".quarnel_launcher/backup/a.pack"), "left over");
}

// A process killed after the second of three files was moved in.
TEST(RecoverInterrupted, PutsTheOldFilesBackAndKeepsTheNewOnesStaged) {
  ClientFolder client;
  // The journal names all three files before they are moved, so an entry tells what was planned
  // and the folders tell how far it came.
  write(client, {{true, "a.pack", kShaA}, {true, "b.pack", kShaB}, {true, "c.pack", kShaC}});
  client.put(".quarnel_launcher/backup/a.pack", "old a");
  client.put(".quarnel_launcher/backup/b.pack", "old b");
  client.put("a.pack", "new a");
  client.put("b.pack", "new b");
  client.put("c.pack", "old c");  // never set aside
  client.put(".quarnel_launcher/stage/" + kShaC, "new c");

  ASSERT_TRUE(recover_interrupted(client.config()));
  EXPECT_EQ(client.read("a.pack"), "old a");
  EXPECT_EQ(client.read("b.pack"), "old b");
  // c.pack has no backup although its entry says there was an old file. So the file in place is
  // still the old one and must not be moved to the stage folder.
  EXPECT_EQ(client.read("c.pack"), "old c");
  // The new files are kept under their digests, so a later update can find them there.
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + kShaA), "new a");
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + kShaB), "new b");
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + kShaC), "new c");
  EXPECT_FALSE(client.has(".quarnel_launcher/journal.json"));
}

TEST(RecoverInterrupted, EachStateOfAnEntryIsRepaired) {
  ClientFolder client;
  // For setaside.pack there is a backup but no new file, so only the old one returns. For new.pack
  // there was no old file, so what stands there is the new one and goes back to the stage folder.
  // For never.pack there is nothing to move.
  write(client, {
                    {true, "setaside.pack", kShaA},  // set aside, crashed before moving in
                    {false, "new.pack", kShaB},      // a new file was moved in
                    {false, "never.pack", kShaC},    // crashed before it was moved
                });
  client.put(".quarnel_launcher/backup/setaside.pack", "old");
  client.put("new.pack", "new");
  ASSERT_TRUE(recover_interrupted(client.config()));
  EXPECT_EQ(client.read("setaside.pack"), "old");
  EXPECT_FALSE(client.has("new.pack"));
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + kShaB), "new");
  EXPECT_FALSE(client.has("never.pack"));
  EXPECT_FALSE(client.has(".quarnel_launcher/stage/" + kShaC));
}

TEST(RecoverInterrupted, PathsThatFailTheLayoutRuleAreIgnored) {
  ClientFolder client;
  client.outside().write("x.pack", "outside the client folder");
  client.put("Data/y.pack", "a tree path, not a main-client name");
  // With had_old false, a file found at the path would count as new and be moved away. That is why
  // a path is checked against the layout before it is used, also for parent folders, backslashes
  // and drive letters.
  write(client, {{false, "../x.pack", kShaA},
                 {false, "..\\x.pack", kShaA},
                 {false, "C:\\x.pack", kShaA},
                 {false, "Data/y.pack", kShaB},
                 {true, "", kShaC}});
  ASSERT_TRUE(recover_interrupted(client.config()));
  EXPECT_EQ(client.outside().read("x.pack"), "outside the client folder");
  EXPECT_EQ(client.read("Data/y.pack"), "a tree path, not a main-client name");
  // Not even the stage folder was created, so none of the entries led to a move.
  EXPECT_FALSE(fs::exists(client.stage()));
  EXPECT_FALSE(client.has(".quarnel_launcher/journal.json"));

  // The same path passes here because the Unity client uses the tree layout, while the main client
  // takes flat names only.
  ClientFolder unity(ClientKind::unity);
  unity.put("Data/y.pack", "new");
  write(unity, {{false, "Data/y.pack", kShaB}});
  ASSERT_TRUE(recover_interrupted(unity.config()));
  EXPECT_EQ(unity.read(".quarnel_launcher/stage/" + kShaB), "new");
}

TEST(RecoverInterrupted, ADamagedJournalIsOnlyDeleted) {
  ClientFolder client;
  client.put("a.pack", "mine");
  // The text breaks off inside the path, and the part that can still be read, a.pa, must not be
  // acted on.
  client.put(".quarnel_launcher/journal.json", "{\"files\":[{\"had_old\":false,\"path\":\"a.pa");
  ASSERT_TRUE(recover_interrupted(client.config()));
  EXPECT_EQ(client.read("a.pack"), "mine");
  EXPECT_FALSE(client.has(".quarnel_launcher/journal.json"));
}

TEST(RecoverInterrupted, AFailedUndoIsRollbackFailedAndTheJournalStays) {
  ClientFolder client;
  write(client, {{true, "a.pack", kShaA}});
  client.put(".quarnel_launcher/backup/a.pack", "old");
  client.put("a.pack/inner", "a folder that is not empty");
  // With a plain file under its name the stage folder cannot be created, so the new content at
  // a.pack has nowhere to go.
  client.put(".quarnel_launcher/stage", "a file where the stage folder goes");
  const auto result = recover_interrupted(client.config());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::RollbackFailed);
  EXPECT_EQ(result.error().text.rfind("a.pack: ", 0), 0u) << result.error().text;
  // The journal has to stay: without it the next run would not know that an undo is due, and the
  // old file would remain in the backup folder.
  EXPECT_TRUE(client.has(".quarnel_launcher/journal.json"));

  // Once the obstacle is gone, the next run finishes the undo.
  fs::remove(client.stage());
  ASSERT_TRUE(recover_interrupted(client.config()));
  EXPECT_EQ(client.read("a.pack"), "old");
  // The folder at a.pack was moved as a whole, so its inner file now lies below the digest name.
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + kShaA + "/inner"),
            "a folder that is not empty");
  EXPECT_FALSE(client.has(".quarnel_launcher/journal.json"));
}

}  // namespace
}  // namespace quarnel
