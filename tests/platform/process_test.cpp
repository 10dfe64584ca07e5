/*
 * Runs real shell scripts to pin down how child processes are started, fed, watched and ended.
 * run_process collects both streams and the exit code in one call, ChildProcess lets the caller
 * poll with wait_for while output gathers, and start_detached gives back only something to ask for
 * the exit code. The scripts report what they see from inside, through their output or a file, and
 * the tests compare that with what the caller asked for.
 */
#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "temp_folder.h"

namespace quarnel::platform {
namespace {

const std::filesystem::path kShell = "/bin/sh";

ProcessOutcome run_shell(const std::string& script, std::vector<std::string> arguments = {}) {
  // With -c, the word after the script becomes $0, so the "sh" here makes the caller's arguments
  // start at $1.
  arguments.insert(arguments.begin(), {"-c", script, "sh"});
  auto outcome = run_process(kShell, arguments, ChildInput::null_device);
  EXPECT_TRUE(outcome.has_value());
  // A failed start is already recorded as a failure above. The default outcome lets the test go on
  // without reading an empty result.
  return outcome ? *outcome : ProcessOutcome{};
}

TEST(Process, ArgumentsArriveOneByOneAndUnchanged) {
  const std::vector<std::string> arguments = {"plain", "two words", "\"quoted\"", "back\\slash\\\"",
                                              "",      "$HOME",     "; rm -rf /", "'single'",
                                              "-o",    "tab\there", "ação"};
  // The count comes first, then each argument with a NUL after it. A NUL cannot occur inside an
  // argument, so an empty one or one with spaces still shows its exact bounds.
  const auto outcome = run_shell("printf '%s\\n' \"$#\"; printf '%s\\0' \"$@\"", arguments);
  std::string expected = std::to_string(arguments.size()) + "\n";
  // The NUL is added as a char. As a string literal it would count as empty and add nothing.
  for (const auto& argument : arguments) expected += argument + '\0';
  EXPECT_EQ(outcome.output, expected);
  EXPECT_EQ(outcome.exit_code, 0);
}

// A child ended by a signal reports the negated signal number, so SIGKILL (9) gives -9 and cannot
// be confused with an exit code from 0 to 255.
TEST(Process, ExitCodesIncludingSignals) {
  const struct {
    std::string script;
    int exit_code;
  } cases[] = {
      {"exit 0", 0},         {"exit 3", 3},          {"exit 255", 255},
      {"kill -KILL $$", -9}, {"kill -TERM $$", -15},
  };
  for (const auto& c : cases) EXPECT_EQ(run_shell(c.script).exit_code, c.exit_code) << c.script;
}

TEST(Process, MegabytesOnBothStreamsDoNotBlockTheChild) {
  // 8 MiB for each stream is far more than a pipe holds. A parent that read one stream to its end
  // before the other would leave the child stuck on a full pipe.
  constexpr std::size_t kBytes = 8 << 20;
  const std::string count = std::to_string(kBytes);
  // The first pipeline runs in the background so that both streams fill at the same time, and the
  // final wait keeps the shell alive until that pipeline is done.
  const auto outcome = run_shell("head -c " + count + " /dev/zero | tr '\\0' o & head -c " + count +
                                 " /dev/zero | tr '\\0' e >&2; wait");
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.output, std::string(kBytes, 'o'));
  EXPECT_EQ(outcome.errors, std::string(kBytes, 'e'));
}

TEST(Process, StandardInputFromTheNullDevice) {
  // cat would wait forever on an inherited terminal or pipe; the null device ends it at once.
  const auto outcome = run_shell("cat; echo done");
  EXPECT_EQ(outcome.output, "done\n");
}

TEST(Process, HasEndedCheckDoesNotBlock) {
  auto child = ChildProcess::start(kShell, {"-c", "echo early; sleep 0.5; echo late >&2; exit 4"},
                                   ChildInput::null_device);
  ASSERT_TRUE(child.has_value());
  const auto before = std::chrono::steady_clock::now();
  // The result has two layers: no value means that waiting failed, and false means that the child
  // is still running.
  auto ended = child->wait_for(std::chrono::milliseconds(0));
  ASSERT_TRUE(ended.has_value());
  EXPECT_FALSE(*ended);
  // The child sleeps for 500 ms, so a check that waited for its end would go over this 250 ms
  // limit.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(250));

  while (ended && !*ended) ended = child->wait_for(std::chrono::milliseconds(25));
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(child->exit_code(), 4);
  EXPECT_EQ(child->output(), "early\n");
  EXPECT_EQ(child->errors(), "late\n");
}

TEST(Process, TerminateEndsAChildThatWouldRunOn) {
  // exec puts sleep in the shell's own process, so the kill reaches it directly and leaves no
  // grandchild holding the output pipe open.
  auto child =
      ChildProcess::start(kShell, {"-c", "echo up; exec sleep 60"}, ChildInput::null_device);
  ASSERT_TRUE(child.has_value());
  while (child->output().empty()) ASSERT_FALSE(*child->wait_for(std::chrono::milliseconds(10)));
  // terminate returns an error code, so false means success.
  EXPECT_FALSE(child->terminate());
  ASSERT_TRUE(child->wait().has_value());
  EXPECT_EQ(child->exit_code(), -9);
  EXPECT_EQ(child->output(), "up\n");
  // Once a child has been collected, its process id may belong to another process, so a later call
  // must not send a signal.
  EXPECT_FALSE(child->terminate()) << "an ended child is left alone";
}

TEST(Process, AChildEndsWithTheThreadThatStartedIt) {
  pid_t pid = -1;
  // A failed ASSERT inside the lambda only leaves the lambda. The pid then stays at -1, and the
  // check after the join catches it.
  std::thread([&] {
    auto child =
        ChildProcess::start(kShell, {"-c", "echo $$; exec sleep 60"}, ChildInput::null_device);
    ASSERT_TRUE(child.has_value());
    // The loop waits for the newline, because output may arrive in pieces and half a number would
    // name another process.
    while (!child->output().ends_with("\n")) {
      ASSERT_FALSE(*child->wait_for(std::chrono::milliseconds(10)));
    }
    pid = std::stoi(child->output());
    // Dropped without a wait: the child is collected when it ends.
  }).join();
  ASSERT_GT(pid, 0);
  bool gone = false;
  // At most 200 * 25 ms = 5 s, far below the 60 s sleep, so the child cannot be gone by merely
  // running out.
  for (int i = 0; i < 200 && !gone; ++i) {
    // Signal 0 is not delivered and only asks whether the process exists. An ended child that
    // nobody has collected still exists, so ESRCH also proves that it was collected.
    gone = ::kill(pid, 0) != 0 && errno == ESRCH;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(gone) << "the child outlived the thread that started it";
}

TEST(Process, AChildStartsWithDefaultSignalsWhateverTheCallerSet) {
  // The caller ignores one signal and blocks another while it starts the child.
  struct sigaction ignore {};
  // Ignored signals and the blocked mask both survive exec, so a child would inherit them unless
  // the start resets them.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGUSR2, &ignore, &previous), 0);
  ProcessOutcome outcome;
  // The signal mask belongs to a thread, so blocking in a short-lived one leaves the test's own
  // mask alone. The ignored signal is set for the whole process and has to be restored by hand.
  std::thread([&] {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, nullptr), 0);
    outcome = run_shell("grep -E '^Sig(Blk|Ign):' /proc/self/status");
  }).join();
  ::sigaction(SIGUSR2, &previous, nullptr);
  // Each mask has one bit per signal, with signal n at bit n - 1, so all zeros means that nothing
  // is blocked or ignored.
  EXPECT_EQ(outcome.output, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST(Process, StartFailureGivesTheSystemReason) {
  TempFolder folder;
  // A program that cannot be run is an error of the start itself, not an outcome with some exit
  // code.
  const auto missing = run_process(folder.path() / "no-such-program", {}, ChildInput::null_device);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), std::make_error_code(std::errc::no_such_file_or_directory));

  // A folder where the program should be cannot be run either.
  const auto folder_start = run_process(folder.path(), {}, ChildInput::null_device);
  ASSERT_FALSE(folder_start.has_value());
  EXPECT_FALSE(folder_start.error().message().empty());
}

TEST(Process, DetachedStartGetsItsOwnSessionEnvironmentAndFolder) {
  TempFolder folder;
  const auto report = folder.path() / "report";
  // The stream links are read before the block redirects its output, or descriptor 1 would show
  // the report file. The report is written under a temporary name and then moved, so once it
  // exists it is complete.
  const std::string script =
      "set -e; streams=\"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) "
      "$(readlink /proc/$$/fd/2)\"; "
      "{ pwd; echo \"ticket=$QUARNEL_TICKET home=${HOME-unset}\"; "
      "echo \"$$ $(cut -d' ' -f6 /proc/$$/stat)\"; echo \"$streams\"; } >\"$1.tmp\"; "
      "mv \"$1.tmp\" \"$1\"";
  const auto started =
      start_detached(kShell, {"-c", script, "sh", report.string()},
                     {{"QUARNEL_TICKET", "t 1"}, {"PATH", "/usr/bin:/bin"}}, folder.path());
  ASSERT_TRUE(started.has_value()) << started.error().message();

  for (int i = 0; i < 400 && !std::filesystem::exists(report); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::istringstream lines(folder.read("report"));
  std::string working, variables, ids, streams;
  std::getline(lines, working);
  std::getline(lines, variables);
  std::getline(lines, ids);
  std::getline(lines, streams);
  // The folder is made canonical because pwd may print the path with its links resolved.
  EXPECT_EQ(std::filesystem::path(working), std::filesystem::canonical(folder.path()));
  EXPECT_EQ(variables, "ticket=t 1 home=unset");
  std::istringstream id_words(ids);
  std::string pid, session;
  // Field 6 of the stat line is the session id, and it equals the process id only for a session
  // leader.
  id_words >> pid >> session;
  EXPECT_FALSE(pid.empty());
  EXPECT_EQ(pid, session) << "the program must lead a session of its own";
  EXPECT_EQ(streams, "/dev/null /dev/null /dev/null");
}

// The caller may watch a detached program until it ends, without ever waiting on it.
TEST(Process, ADetachedProgramTellsWhenItEndedAndWithWhichCode) {
  TempFolder folder;
  // The program loops until this file appears, so the first look at the exit code surely finds it
  // running.
  const auto release = folder.path() / "release";
  const std::string script = "while [ ! -e \"$1\" ]; do sleep 0.01; done; exit 3";
  const auto started =
      start_detached(kShell, {"-c", script, "sh", release.string()}, {}, folder.path());
  ASSERT_TRUE(started.has_value()) << started.error().message();
  EXPECT_EQ(started->exit_code(), std::nullopt);
  folder.write("release", "");
  std::optional<int> code;
  // Up to 500 * 10 ms = 5 s for the program to notice the file and for its code to arrive.
  for (int i = 0; i < 500 && !code; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    code = started->exit_code();
  }
  EXPECT_EQ(code, 3);
}

TEST(Process, DetachedStartFailureGivesTheSystemReason) {
  TempFolder folder;
  // The failure comes back from the start itself, so the caller need not watch for an exit code to
  // learn of it.
  const auto started = start_detached(folder.path() / "missing", {}, {}, folder.path());
  ASSERT_FALSE(started.has_value());
  EXPECT_EQ(started.error(), std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace
}  // namespace quarnel::platform
