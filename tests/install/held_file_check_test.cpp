/*
 * Tests the check that waits for files another program holds, with no real files or locks.
 * FakeProbe stands in for the system: it answers each wait from a table by file name and records
 * the names and deadlines it was given. The tests then compare that record with the result:
 * success, an error that names the file and its holders, or a stopped update.
 */
#include "install/held_file_check.h"

#include <gtest/gtest.h>

#include <map>

#include "install/stopped_update.h"

namespace quarnel {
namespace {

using Clock = std::chrono::steady_clock;

// The text of this code differs between systems, so the expected error below is built from
// message() and not written out.
const std::error_code kSharing(32, std::system_category());

// Files held until a given number of waits for them; records what was asked.
struct FakeProbe {
  // The number is how many waits end with the file still held: with 1 the first wait fails and the
  // second finds it free, with 0 the first wait already succeeds.
  std::map<std::string, int> held_for_waits;  // by file name; -1: for ever
  std::map<std::string, std::vector<platform::FileHolder>> holders;
  std::vector<std::string> waited;
  std::vector<Clock::time_point> deadlines;
  bool stop = false;

  // The returned functions keep a pointer to this object, so the FakeProbe must outlive the probe.
  HeldFileProbe probe() {
    return HeldFileProbe{
        [this](const std::filesystem::path& path, Clock::time_point deadline, std::stop_token,
               const platform::HeldFileWaiting& waiting) {
          const std::string name = path.filename().string();
          waited.push_back(name);
          deadlines.push_back(deadline);
          platform::RetryResult result;
          result.tries = 1;
          auto found = held_for_waits.find(name);
          if (found == held_for_waits.end()) return result;
          // Reported before the outcome is known, so a file that comes free within the wait is
          // announced as well.
          if (waiting) waiting(1);
          if (stop) {
            result.error = kSharing;
            result.held = result.stopped = true;
            return result;
          }
          // The sign is tested first so that -1 is not counted down and the file stays held.
          if (found->second >= 0 && found->second-- == 0) return result;
          result.error = kSharing;
          result.held = true;
          // A name without an entry gets an empty list, which is how the fake says that the
          // holders are unknown.
          return result;
        },
        [this](const std::filesystem::path& path) { return holders[path.filename().string()]; }};
  }
};

std::vector<FileToFree> files(std::initializer_list<const char*> names) {
  std::vector<FileToFree> list;
  for (const char* name : names) list.push_back({std::filesystem::path("/game") / name, name});
  return list;
}

TEST(CheckNothingHeld, FreeFilesPassAndEveryFileSharesOneDeadline) {
  FakeProbe fake;
  fake.held_for_waits["b.pack"] = 0;  // held at first, free within the wait
  std::vector<std::string> told;
  const auto list = files({"a.pack", "b.pack", "c.pack"});
  ASSERT_TRUE(check_nothing_held(
      list, {}, [&](const std::string& f) { told.push_back(f); }, fake.probe()));
  EXPECT_EQ(fake.waited, (std::vector<std::string>{"a.pack", "b.pack", "c.pack"}));
  // Only b.pack had to be waited for, so the free files on either side of it are not announced.
  EXPECT_EQ(told, std::vector<std::string>{"b.pack"});
  // One deadline for the whole list bounds the total wait; a fresh one for each file would let it
  // grow with the number of files.
  EXPECT_EQ(fake.deadlines.front(), fake.deadlines.back());
}

TEST(CheckNothingHeld, AFileStillHeldIsNamedWithItsHolders) {
  FakeProbe fake;
  fake.held_for_waits["data.pack"] = -1;
  fake.held_for_waits["z.pack"] = -1;
  fake.holders["data.pack"] = {{"Vormi.exe", 4242}, {"Scan.exe", 17}};
  const auto result =
      check_nothing_held(files({"a.pack", "data.pack", "z.pack"}), {}, {}, fake.probe());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Disk);
  EXPECT_EQ(result.error().cause, UpdateError::Cause::file_held);
  EXPECT_EQ(result.error().path, "data.pack");
  EXPECT_EQ(result.error().holders, "Vormi.exe, PID 4242; Scan.exe, PID 17");
  EXPECT_EQ(result.error().text, "data.pack: " + kSharing.message());
  // The first held file is enough: the ones after it are not waited for.
  EXPECT_EQ(fake.waited.back(), "data.pack");

  // Where the system cannot tell who holds it, the file alone is named.
  fake.holders.clear();
  const auto unnamed = check_nothing_held(files({"data.pack"}), {}, {}, fake.probe());
  ASSERT_FALSE(unnamed);
  EXPECT_EQ(unnamed.error().holders, "");
}

TEST(CheckNothingHeld, AStopEndsTheWaitAsAStoppedUpdate) {
  FakeProbe fake;
  fake.held_for_waits["data.pack"] = -1;
  fake.stop = true;
  const auto result = check_nothing_held(files({"data.pack"}), {}, {}, fake.probe());
  ASSERT_FALSE(result);
  // The probe sets both held and stopped, and stopped has to win: the result is the stopped
  // update, not a held file.
  EXPECT_EQ(result.error(), stopped_update());
}

}  // namespace
}  // namespace quarnel
