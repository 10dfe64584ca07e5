/*
 * Starts a program through posix_spawn and either leaves it running or waits for its exit code.
 * Both public functions use the same spawn helper, which turns the arguments and environment into
 * the null-ended pointer arrays the call expects. Start failures come back as error codes.
 */
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

#include "selfupdate/relaunch.h"

namespace quarnel {
namespace {

// The pointers refer into the given strings, so the vector must outlive them and stay unchanged
// until the spawn is done. The closing null marks the end of the array.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  result.reserve(texts.size() + 1);
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

Result<pid_t, std::error_code> spawn(const std::filesystem::path& program,
                                     const std::vector<std::string>& arguments,
                                     const std::map<std::string, std::string>& environment) {
  // The program's own path goes first as argv[0], ahead of the caller's arguments.
  std::vector<std::string> argv_texts{program.string()};
  argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment_texts;
  for (const auto& [name, value] : environment) environment_texts.push_back(name + "=" + value);
  std::vector<char*> argv = pointers(argv_texts);
  std::vector<char*> envp = pointers(environment_texts);
  pid_t pid = -1;
  const int status =
      ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
  // posix_spawn returns its error number directly, so errno is not consulted.
  if (status != 0) return fail(std::error_code(status, std::generic_category()));
  return pid;
}

}  // namespace

std::error_code relaunch(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) {
  const auto started = spawn(program, arguments, environment);
  return started ? std::error_code() : started.error();
}

Result<int, std::error_code> relaunch_and_wait(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment) {
  const auto started = spawn(program, arguments, environment);
  if (!started) return fail(started.error());
  int status = 0;
  while (::waitpid(*started, &status, 0) < 0) {
    // A signal handled by this process can interrupt the wait; that is no failure, and the wait
    // starts again.
    if (errno != EINTR) return fail(std::error_code(errno, std::generic_category()));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace quarnel
