#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <limits>
#include <thread>

#include "platform/process/process.h"

extern char** environ;

namespace quarnel::platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

constexpr int kStreamPipeSize = 1048576;

// A file descriptor closed when it goes out of scope.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      close();
      fd_ = other.release();
    }
    return *this;
  }
  ~Descriptor() { close(); }

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

// Both ends close on exec, so children started at the same time by other threads never hold
// them open; the child's copy made by dup2 does not carry the flag.
Result<Pipe, std::error_code> make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return fail(last_error());
  Pipe pipe{Descriptor(fds[0]), Descriptor(fds[1])};
  if (::fcntl(pipe.read_end.get(), F_SETFL, O_NONBLOCK) != 0) return fail(last_error());
  return pipe;
}

// One of posix_spawn's setting objects, set up and torn down with its own pair of functions.
template <class T, int (*Init)(T*), int (*Destroy)(T*)>
class SpawnSetting {
 public:
  SpawnSetting() { ok_ = Init(&value_) == 0; }
  ~SpawnSetting() {
    if (ok_) Destroy(&value_);
  }
  SpawnSetting(const SpawnSetting&) = delete;
  SpawnSetting& operator=(const SpawnSetting&) = delete;

  bool ok() const { return ok_; }
  T* get() { return &value_; }

 private:
  T value_;
  bool ok_ = false;
};

using FileActions = SpawnSetting<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                 posix_spawn_file_actions_destroy>;
using SpawnAttributes =
    SpawnSetting<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// The argument vector in the form exec wants; the strings must outlive it.
std::vector<char*> c_strings(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> argument_vector(const std::filesystem::path& program,
                                         const std::vector<std::string>& arguments) {
  std::vector<std::string> argv;
  argv.reserve(arguments.size() + 1);
  argv.push_back(program.string());
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

// Resets the signal dispositions the caller may have changed, so the child starts clean.
std::error_code reset_signals(SpawnAttributes& attributes, short extra_flags) {
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  int status = ::posix_spawnattr_setsigdefault(attributes.get(), &all);
  if (status == 0) status = ::posix_spawnattr_setsigmask(attributes.get(), &none);
  if (status == 0) {
    status = ::posix_spawnattr_setflags(
        attributes.get(),
        static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | extra_flags));
  }
  return status == 0 ? std::error_code() : std::error_code(status, std::generic_category());
}

int exit_code_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return -WTERMSIG(wait_status);
  return -1;
}

// Reads what is available without blocking, into `stream` or, when there is one, `sink`;
// closes the descriptor at end of file.
std::error_code drain(Descriptor& fd, std::string& stream, const OutputSink& sink) {
  std::array<char, 65536> buffer;
  while (fd.is_open()) {
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got > 0 && sink) {
      sink(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    } else if (got > 0) {
      stream.append(buffer.data(), static_cast<std::size_t>(got));
    } else if (got == 0) {
      fd.close();
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else {
      const std::error_code error = last_error();
      fd.close();
      return error;
    }
  }
  return {};
}

// Collects the ended child so that it leaves no zombie, and tells `ended` its exit code.
void collect_in_background(pid_t pid, std::shared_ptr<std::atomic<int>> ended = nullptr) {
  std::thread([pid, ended] {
    int status = 0;
    pid_t collected;
    do {
      collected = ::waitpid(pid, &status, 0);
    } while (collected < 0 && errno == EINTR);
    if (ended) ended->store(collected == pid ? exit_code_of(status) : -1);
  }).detach();
}

// What the child of ChildProcess::start does before it runs the program, prepared by the
// parent. The child shares the parent's memory until the exec, so `failure` is its answer.
struct ChildSetup {
  const char* program;
  char* const* argv;
  char* const* envp;
  int input_fd;  // -1: the launcher's own standard input
  int output_fd;
  int error_fd;
  pid_t parent;
  int failure;  // the errno of the step that failed; 0 while all went well
};

// The kernel's form of a signal action (not the C library's), for a raw rt_sigaction.
struct KernelSignalAction {
  void (*handler)(int);
  unsigned long flags;
  void (*restorer)();
  unsigned long mask;
};
constexpr int kHighestSignal = 64;

// The sanitizers are kept out of these functions, which run on a stack that is thrown away.
#define QUARNEL_CHILD_CODE __attribute__((no_sanitize("address", "undefined")))

// Gives `fd` the number `target` in the child, without the close-on-exec flag.
QUARNEL_CHILD_CODE bool place_descriptor(int fd, int target) {
  if (fd == target) return ::syscall(SYS_fcntl, fd, F_SETFD, 0) == 0;
  return ::syscall(SYS_dup2, fd, target) == target;
}

// Tells the parent why the child cannot run the program, and ends the child.
QUARNEL_CHILD_CODE int give_up(ChildSetup& setup, int reason) {
  setup.failure = reason != 0 ? reason : ECHILD;
  ::syscall(SYS_exit, 127);
  return 127;
}

// Runs in the child on a stack of its own while the starting thread is suspended: the child
// still shares the launcher's memory and must neither allocate nor take a lock, so it makes
// raw system calls only. Signals stay blocked until every handler is back to its default, so no
// handler of the launcher ever runs here. The child is killed when the thread that started it
// ends, so no transfer outlives the launcher, however the launcher ends.
QUARNEL_CHILD_CODE int run_child(void* argument) {
  ChildSetup& setup = *static_cast<ChildSetup*>(argument);
  if (::syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0) return give_up(setup, errno);
  // The launcher may have ended before the line above: then nobody is left to wait for us.
  if (::syscall(SYS_getppid) != setup.parent) return give_up(setup, ESRCH);
  if (setup.input_fd >= 0 && !place_descriptor(setup.input_fd, STDIN_FILENO)) {
    return give_up(setup, errno);
  }
  if (!place_descriptor(setup.output_fd, STDOUT_FILENO) ||
      !place_descriptor(setup.error_fd, STDERR_FILENO)) {
    return give_up(setup, errno);
  }
  const KernelSignalAction default_action{SIG_DFL, 0, nullptr, 0};
  for (int signal_number = 1; signal_number <= kHighestSignal; ++signal_number) {
    if (signal_number == SIGKILL || signal_number == SIGSTOP) continue;
    ::syscall(SYS_rt_sigaction, signal_number, &default_action, nullptr, sizeof(unsigned long));
  }
  const unsigned long none = 0;
  ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, sizeof none);
  ::syscall(SYS_execve, setup.program, setup.argv, setup.envp);
  return give_up(setup, errno);
}

// The child's stack, mapped for one start.
class ChildStack {
 public:
  static constexpr std::size_t kSize = 65536;
  ChildStack()
      : base_(::mmap(nullptr, kSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0)) {}
  ~ChildStack() {
    if (ok()) ::munmap(base_, kSize);
  }
  ChildStack(const ChildStack&) = delete;
  ChildStack& operator=(const ChildStack&) = delete;

  bool ok() const { return base_ != MAP_FAILED; }
  void* top() const { return static_cast<char*>(base_) + kSize; }

 private:
  void* base_;
};

// Starts the child without copying the launcher's address space: the starting thread waits
// until the child has run the program or given up, all signals blocked meanwhile.
Result<pid_t, std::error_code> start_child(ChildSetup& setup) {
  ChildStack stack;
  if (!stack.ok()) return fail(last_error());
  sigset_t all;
  sigfillset(&all);
  sigset_t previous;
  if (const int status = ::pthread_sigmask(SIG_SETMASK, &all, &previous); status != 0) {
    return fail(std::error_code(status, std::generic_category()));
  }
  const pid_t pid = ::clone(run_child, stack.top(), CLONE_VM | CLONE_VFORK | SIGCHLD, &setup);
  const std::error_code clone_error = pid < 0 ? last_error() : std::error_code();
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (pid < 0) return fail(clone_error);
  if (setup.failure != 0) {
    int ignored = 0;
    while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
    }
    return fail(std::error_code(setup.failure, std::generic_category()));
  }
  return pid;
}

}  // namespace

struct DetachedProgram::State {
  static constexpr int kRunning = std::numeric_limits<int>::min();
  std::shared_ptr<std::atomic<int>> exit_code = std::make_shared<std::atomic<int>>(kRunning);
};

struct ChildProcess::State {
  pid_t pid = -1;
  Descriptor output_pipe;
  Descriptor error_pipe;
  std::string output;
  std::string errors;
  OutputSink sink;
  bool ended = false;
  int exit_code = 0;

  std::error_code drain_both() {
    std::error_code error = drain(output_pipe, output, sink);
    const std::error_code second = drain(error_pipe, errors, OutputSink());
    return error ? error : second;
  }

  // Collects the child if it has ended, without blocking.
  Result<bool, std::error_code> reap() {
    if (ended) return true;
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return fail(last_error());
    if (got == 0) return false;
    ended = true;
    exit_code = exit_code_of(status);
    return true;
  }

  // Waits up to `timeout` for output on the open pipes (or simply sleeps when both are closed).
  std::error_code pause_for_output(std::chrono::milliseconds timeout) {
    std::array<pollfd, 2> watched{};
    nfds_t count = 0;
    for (Descriptor* fd : {&output_pipe, &error_pipe}) {
      if (fd->is_open()) watched[count++] = pollfd{fd->get(), POLLIN, 0};
    }
    if (count == 0) {
      std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(5)));
      return {};
    }
    if (::poll(watched.data(), count, static_cast<int>(timeout.count())) < 0 && errno != EINTR) {
      return last_error();
    }
    return drain_both();
  }
};

ChildProcess::ChildProcess(std::unique_ptr<State> state) : state_(std::move(state)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;

ChildProcess::~ChildProcess() {
  // The child is never killed; one still running is collected in the background when it ends.
  if (state_ && !state_->ended && state_->pid > 0) collect_in_background(state_->pid);
}

Result<ChildProcess, std::error_code> ChildProcess::start(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments,
                                                          ChildInput input, OutputSink sink) {
  auto output_pipe = make_pipe();
  if (!output_pipe) return fail(output_pipe.error());
  // A streamed child writes much: a larger pipe means fewer wake-ups (the default is kept if
  // the system refuses).
  if (sink) ::fcntl(output_pipe->read_end.get(), F_SETPIPE_SZ, kStreamPipeSize);
  auto error_pipe = make_pipe();
  if (!error_pipe) return fail(error_pipe.error());
  Descriptor null_input;
  if (input == ChildInput::null_device) {
    null_input = Descriptor(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!null_input.is_open()) return fail(last_error());
  }

  // Everything the child needs is made before it starts: until its exec it may only make
  // system calls.
  const std::vector<std::string> argv_texts = argument_vector(program, arguments);
  std::vector<char*> argv = c_strings(argv_texts);
  ChildSetup setup{program.c_str(),
                   argv.data(),
                   environ,
                   null_input.get(),
                   output_pipe->write_end.get(),
                   error_pipe->write_end.get(),
                   ::getpid(),
                   0};
  auto state = std::make_unique<State>();
  state->sink = std::move(sink);
  auto pid = start_child(setup);
  if (!pid) return fail(pid.error());
  state->pid = *pid;
  state->output_pipe = std::move(output_pipe->read_end);
  state->error_pipe = std::move(error_pipe->read_end);
  return ChildProcess(std::move(state));
}

Result<bool, std::error_code> ChildProcess::wait_for(std::chrono::milliseconds budget) {
  // Without pipes at end of file there is no wake-up for the child's end, so the wait is sliced.
  constexpr std::chrono::milliseconds slice(20);
  const auto deadline = std::chrono::steady_clock::now() + budget;
  for (;;) {
    auto ended = state_->reap();
    if (!ended) return ended;
    if (*ended) {
      // Whatever the child wrote before it ended is already in the pipes.
      if (const std::error_code error = state_->drain_both()) return fail(error);
      state_->output_pipe.close();
      state_->error_pipe.close();
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      if (const std::error_code error = state_->drain_both()) return fail(error);
      return false;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (const std::error_code error = state_->pause_for_output(std::min(left, slice))) {
      return fail(error);
    }
  }
}

std::error_code ChildProcess::terminate() {
  if (state_->ended) return {};
  return ::kill(state_->pid, SIGKILL) == 0 ? std::error_code() : last_error();
}

int ChildProcess::exit_code() const { return state_->exit_code; }
const std::string& ChildProcess::output() const { return state_->output; }
const std::string& ChildProcess::errors() const { return state_->errors; }

Result<DetachedProgram, std::error_code> start_detached(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment,
    const std::filesystem::path& working_folder) {
  FileActions actions;
  SpawnAttributes attributes;
  if (!actions.ok() || !attributes.ok())
    return fail(std::make_error_code(std::errc::not_enough_memory));
  int status = 0;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (status == 0) {
      status = ::posix_spawn_file_actions_addopen(actions.get(), fd, "/dev/null",
                                                  fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
  }
  if (status == 0) {
    status = ::posix_spawn_file_actions_addchdir_np(actions.get(), working_folder.c_str());
  }
  if (status != 0) return fail(std::error_code(status, std::generic_category()));
  if (const std::error_code error = reset_signals(attributes, POSIX_SPAWN_SETSID)) {
    return fail(error);
  }

  std::vector<std::string> environment_texts;
  environment_texts.reserve(environment.size());
  for (const auto& [name, value] : environment) environment_texts.push_back(name + "=" + value);
  const std::vector<std::string> argv_texts = argument_vector(program, arguments);
  std::vector<char*> argv = c_strings(argv_texts);
  std::vector<char*> envp = c_strings(environment_texts);
  pid_t pid = -1;
  status = ::posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(),
                         envp.data());
  if (status != 0) return fail(std::error_code(status, std::generic_category()));
  // Nobody waits for the program; it is collected in the background so it leaves no zombie.
  auto state = std::make_shared<DetachedProgram::State>();
  collect_in_background(pid, state->exit_code);
  return DetachedProgram(std::move(state));
}

std::optional<int> DetachedProgram::exit_code() const {
  const int code = state_->exit_code->load();
  if (code == State::kRunning) return std::nullopt;
  return code;
}

}  // namespace quarnel::platform
