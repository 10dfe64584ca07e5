/*
 * Tests the journal that lists the file moves of an update: whether an old file existed, the path
 * and the digest of the new one. The parser tests show what is left of mistyped or cut-off JSON,
 * and the file tests check the exact bytes, the order and the reported write failure.
 */
#include "install/journal.h"

#include <gtest/gtest.h>

#include "install/install_fixture.h"

namespace quarnel {
namespace {

using Entries = std::vector<JournalEntry>;

TEST(ParseJournal, MistypedMembersGiveEmptyTextOrFalse) {
  const std::string sha(64, 'c');
  // A bad element becomes an empty entry and is not dropped, so four elements give four entries.
  // The number 1 does not count as true.
  EXPECT_EQ(parse_journal(R"({"files":[{"had_old":true,"path":"a.pack","sha":")" + sha +
                          R"("},{"had_old":1,"path":7},"x",{}]})"),
            (Entries{{true, "a.pack", sha}, {false, "", ""}, {false, "", ""}, {false, "", ""}}));
  EXPECT_EQ(parse_journal(R"({"files":{}})"), Entries{});
  EXPECT_EQ(parse_journal(R"([])"), Entries{});
  EXPECT_EQ(parse_journal("{\"files\":[{\"path\":\"a"), Entries{});
}

TEST(JournalFile, MissingIsNoJournalAndDamagedIsAnEmptyOne) {
  ClientFolder client;
  // No value means that no journal exists; a damaged one gives a value with no entries, so a
  // caller can tell the two apart.
  EXPECT_FALSE(read_journal(client.data()));
  client.put(".quarnel_launcher/journal.json", "\x01\x02");
  const auto damaged = read_journal(client.data());
  ASSERT_TRUE(damaged);
  EXPECT_TRUE(damaged->empty());
}

TEST(JournalFile, WritesCompactSortedKeysInMoveOrder) {
  ClientFolder client;
  const std::string sha(64, 'e');
  // b.pack stands before a.dll on purpose: sorting applies to the keys inside an entry, not to the
  // entries.
  const Entries entries{{true, "b.pack", sha}, {false, "a.dll", sha}};
  ASSERT_TRUE(write_journal(client.data(), entries));
  EXPECT_EQ(client.read(".quarnel_launcher/journal.json"),
            R"({"files":[{"had_old":true,"path":"b.pack","sha":")" + sha +
                R"("},{"had_old":false,"path":"a.dll","sha":")" + sha + R"("}]})");
  EXPECT_EQ(read_journal(client.data()), entries);
  const auto failed = write_journal(DataFolder(client.outside().path() / "missing"), entries);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, UpdateError::Kind::Disk);
}

}  // namespace
}  // namespace quarnel
