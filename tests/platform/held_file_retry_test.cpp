/*
 * Drives retry_while_held with scripted answers and a fake clock, so ten seconds of waiting pass
 * without a real sleep. The retry asks an attempt for its next FileTry and, while the file is
 * held, pauses through FakeSystem, which records the pause and moves its own time on by the same
 * amount. The tests then compare the tries, the outcome and the recorded pauses with figures
 * worked out by hand.
 */
#include "platform/files/held_file_retry.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarnel::platform {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

const std::error_code kSharing(32, std::system_category());
const std::error_code kMissing = std::make_error_code(std::errc::no_such_file_or_directory);

FileTry held() { return FileTry{kSharing, true}; }
FileTry missing() { return FileTry{kMissing, false}; }
FileTry done() { return FileTry{}; }

// A clock that only moves when the retry pauses, and a stop that comes after some pauses.
struct FakeSystem {
  Clock::time_point start{};
  Clock::time_point now = start;
  std::vector<milliseconds> pauses;
  // SIZE_MAX stands for no stop at all, since the number of pauses cannot reach it.
  std::size_t stop_after_pauses = SIZE_MAX;

  // Both lambdas keep a pointer to this object, so it must stay in place for as long as the
  // returned clock is used.
  RetryClock clock() {
    return RetryClock{[this] { return now; },
                      [this](std::stop_token, milliseconds pause) {
                        pauses.push_back(pause);
                        now += pause;
                        // True reports a stop: with a limit of 3, the third pause is the first to
                        // return it, and no fourth try follows.
                        return pauses.size() >= stop_after_pauses;
                      }};
  }
};

struct Case {
  const char* name;
  std::vector<FileTry> answers;  // the last one repeats
  milliseconds budget;
  std::size_t stop_after_pauses;
  std::uint32_t tries;
  bool succeeded;
  bool held;
  bool stopped;
};

TEST(RetryWhileHeld, RetriesOnlyHoldsAndOnlyUntilTheDeadlineOrAStop) {
  const std::vector<Case> cases{
      {"free at once", {done()}, milliseconds(10'000), SIZE_MAX, 1, true, false, false},
      {"another error is not waited for",
       {missing()},
       milliseconds(10'000),
       SIZE_MAX,
       1,
       false,
       false,
       false},
      {"a short hold is waited out",
       {held(), held(), held(), done()},
       milliseconds(10'000),
       SIZE_MAX,
       4,
       true,
       false,
       false},
      {"a hold that turns into another error ends there",
       {held(), missing()},
       milliseconds(10'000),
       SIZE_MAX,
       2,
       false,
       false,
       false},
      // 20+40+80+160+320+640 = 1260 ms, then 1 s pauses: 1260 + 8 * 1000 + 740 = 10 s.
      {"a hold that outlasts the budget",
       {held()},
       milliseconds(10'000),
       SIZE_MAX,
       16,
       false,
       true,
       false},
      {"no budget still tries once", {held()}, milliseconds(0), SIZE_MAX, 1, false, true, false},
      {"a stop ends the wait", {held()}, milliseconds(10'000), 3, 3, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem system;
    system.stop_after_pauses = c.stop_after_pauses;
    std::size_t next = 0;
    const auto attempt = [&] {
      // The index is held at the last answer. Each case needs at least one answer, because size()
      // - 1 would wrap round on an empty list.
      const FileTry answer = c.answers[std::min(next, c.answers.size() - 1)];
      ++next;
      return answer;
    };
    std::uint32_t told = 0;
    const RetryResult result = retry_while_held(attempt, system.start + c.budget, {},
                                                system.clock(), [&](std::uint32_t) { ++told; });
    EXPECT_EQ(result.tries, c.tries);
    EXPECT_EQ(!result.error, c.succeeded);
    EXPECT_EQ(result.held, c.held);
    EXPECT_EQ(result.stopped, c.stopped);
    // The callback is told once for each pause, not for each try: a hold that outlasts the budget
    // has 16 tries but 15 pauses.
    EXPECT_EQ(told, system.pauses.size());
    // The last pause is cut to the time left, so the fake clock never passes the deadline.
    EXPECT_LE(system.now - system.start, std::max(c.budget, milliseconds(0)));
  }
}

TEST(RetryWhileHeld, PausesGrowFromShortToOneSecondAndTheLastEndsAtTheDeadline) {
  EXPECT_EQ(held_file_pause(1), milliseconds(20));
  EXPECT_EQ(held_file_pause(2), milliseconds(40));
  // Pauses double from 20 ms, so the sixth is 20 * 32 = 640. The seventh would be 1280 and is
  // capped at 1000, and a very high count must give the cap too.
  EXPECT_EQ(held_file_pause(6), milliseconds(640));
  EXPECT_EQ(held_file_pause(7), milliseconds(1000));
  EXPECT_EQ(held_file_pause(1000), milliseconds(1000));

  FakeSystem system;
  const RetryResult result = retry_while_held(
      [] { return held(); }, system.start + milliseconds(1500), {}, system.clock());
  EXPECT_EQ(system.pauses,
            (std::vector<milliseconds>{milliseconds(20), milliseconds(40), milliseconds(80),
                                       milliseconds(160), milliseconds(320), milliseconds(640),
                                       milliseconds(240)}));
  // The six growing pauses add up to 1260 ms, which leaves 240 of the 1500 for the seventh. Seven
  // pauses lie between eight tries.
  EXPECT_EQ(result.tries, 8u);
  EXPECT_EQ(result.error, kSharing);
}

}  // namespace
}  // namespace quarnel::platform
