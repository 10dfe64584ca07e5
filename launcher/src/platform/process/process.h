#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/result.h"

namespace quarnel::platform {

enum class ChildInput { null_device, inherited };

// Receives a child's standard output as it arrives, in order and one call at a time, on a thread
// of the facility's choosing (the waiting thread, or a reader thread of its own).
using OutputSink = std::function<void(std::string_view bytes)>;

// A child process started with its arguments passed one by one (never through a shell), whose
// standard output and standard error are captured. The pipes are drained whenever the child is
// asked about, so it never blocks on a full pipe while the caller polls. Dropping the value
// closes every handle to the child without killing it.
// The child is part of the launcher's own work: it is killed when the launcher ends, however it
// ends (on Linux, when the thread that started it ends, so start it on a thread that waits).
class ChildProcess {
 public:
  // Starts `program` (a full path) with `arguments` after the program name. The environment and
  // working folder are the caller's own. The error is the system's reason the start failed.
  static Result<ChildProcess, std::error_code> start(const std::filesystem::path& program,
                                                     const std::vector<std::string>& arguments,
                                                     ChildInput input);
  // The same, with standard output handed to `sink` instead of being kept: output() stays empty,
  // so output of any length passes through bounded memory. Wait for such a child to its end
  // before whatever the sink refers to goes away.
  static Result<ChildProcess, std::error_code> start(const std::filesystem::path& program,
                                                     const std::vector<std::string>& arguments,
                                                     ChildInput input, OutputSink sink);

  ChildProcess(ChildProcess&&) noexcept;
  ChildProcess& operator=(ChildProcess&&) noexcept;
  ~ChildProcess();

  // Drains the pipes for up to `budget` and tells whether the child has ended. A zero budget
  // makes this the non-blocking "has it ended?" check.
  Result<bool, std::error_code> wait_for(std::chrono::milliseconds budget);
  // Blocks until the child has ended, draining the pipes all along.
  Result<void, std::error_code> wait();
  // Ends the child at once, without letting it clean up; wait() then collects it.
  std::error_code terminate();

  // Meaningful once the child has ended. A child ended by a signal gives minus its number.
  int exit_code() const;
  // Everything captured so far.
  const std::string& output() const;
  const std::string& errors() const;

  struct State;

 private:
  explicit ChildProcess(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// What a child left behind once it ended.
struct ProcessOutcome {
  int exit_code = 0;
  std::string output;
  std::string errors;
};

// Starts the child and waits for its end, collecting both streams.
Result<ProcessOutcome, std::error_code> run_process(const std::filesystem::path& program,
                                                    const std::vector<std::string>& arguments,
                                                    ChildInput input);

// A program started to outlive the caller. The caller may ask whether it has ended yet; dropping
// the value changes nothing for the program.
class DetachedProgram {
 public:
  struct State;
  explicit DetachedProgram(std::shared_ptr<State> state) : state_(std::move(state)) {}
  // The program's exit code once it has ended (minus the signal's number for one that a signal
  // ended); nothing while it runs. Never waits.
  std::optional<int> exit_code() const;

 private:
  std::shared_ptr<State> state_;
};

// Starts a program that outlives the caller and is never waited for: a session (process group)
// of its own, no console, standard streams on the null device, exactly the given environment
// and working folder.
Result<DetachedProgram, std::error_code> start_detached(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment,
    const std::filesystem::path& working_folder);

}  // namespace quarnel::platform
