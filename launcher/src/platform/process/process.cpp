// The parts of the process facility that stand on its own interface, the same on every system.
#include "platform/process/process.h"

namespace quarnel::platform {

Result<void, std::error_code> ChildProcess::wait() {
  for (;;) {
    // The hour only bounds one round: a child still running afterwards is simply waited for again,
    // so there is no overall time limit.
    auto ended = wait_for(std::chrono::hours(1));
    if (!ended) return fail(ended.error());
    if (*ended) return {};
  }
}

Result<ChildProcess, std::error_code> ChildProcess::start(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments,
                                                          ChildInput input) {
  // The empty sink stands for "no sink", so standard output is kept for output().
  return start(program, arguments, input, OutputSink());
}

Result<ProcessOutcome, std::error_code> run_process(const std::filesystem::path& program,
                                                    const std::vector<std::string>& arguments,
                                                    ChildInput input) {
  auto child = ChildProcess::start(program, arguments, input);
  if (!child) return fail(child.error());
  // The results are read only after the wait succeeds, since the exit code means nothing earlier.
  // If waiting fails, the child is dropped, which closes its handles.
  if (auto waited = child->wait(); !waited) return fail(waited.error());
  return ProcessOutcome{child->exit_code(), child->output(), child->errors()};
}

}  // namespace quarnel::platform
