#include <windows.h>

#include <memory>
#include <mutex>
#include <thread>

#include "platform/process/command_line.h"
#include "platform/process/process.h"
#include "platform/win32_support.h"

namespace quarnel::platform {
namespace {

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// A handle closed when it goes out of scope.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = other.release();
    }
    return *this;
  }
  ~Handle() { close(); }

  HANDLE get() const { return handle_; }
  bool is_open() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  void close() {
    if (is_open()) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// What a reader thread has taken from one pipe so far.
struct PipeBuffer {
  std::mutex mutex;
  std::string bytes;
  bool ended = false;
};

// Reads the pipe to its end on a thread of its own, so the child never blocks on a full pipe.
// With a sink the bytes go there as they arrive instead of into the buffer.
std::thread start_reader(Handle pipe, std::shared_ptr<PipeBuffer> buffer, OutputSink sink) {
  return std::thread([pipe = std::move(pipe), buffer = std::move(buffer), sink = std::move(sink)] {
    std::unique_ptr<char[]> chunk(new char[65536]);
    DWORD read = 0;
    while (ReadFile(pipe.get(), chunk.get(), 65536, &read, nullptr) && read > 0) {
      if (sink) {
        sink(std::string_view(chunk.get(), read));
        continue;
      }
      std::lock_guard lock(buffer->mutex);
      buffer->bytes.append(chunk.get(), read);
    }
    std::lock_guard lock(buffer->mutex);
    buffer->ended = true;
  });
}

Handle inheritable_null_device(DWORD access) {
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return Handle(CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                            OPEN_EXISTING, 0, nullptr));
}

Handle inherited_input() {
  HANDLE own = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE copy = nullptr;
  if (own != nullptr && own != INVALID_HANDLE_VALUE &&
      DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                      DUPLICATE_SAME_ACCESS)) {
    return Handle(copy);
  }
  return inheritable_null_device(GENERIC_READ);
}

// The job that holds every captured child. Nobody closes it: the system does when the launcher
// ends, however it ends, and that ends every child still in it.
HANDLE children_job() {
  static const HANDLE job = [] {
    HANDLE handle = CreateJobObjectW(nullptr, nullptr);
    if (handle == nullptr) return handle;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    if (!SetInformationJobObject(handle, JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
      CloseHandle(handle);
      return HANDLE{nullptr};
    }
    return handle;
  }();
  return job;
}

// Puts the suspended process into the job and lets it run; a process that cannot be put there is
// ended, so that no child ever outlives the launcher.
std::error_code run_in_job(HANDLE job, const PROCESS_INFORMATION& process) {
  if (job == nullptr || !AssignProcessToJobObject(job, process.hProcess)) {
    const auto error = job == nullptr
                           ? std::error_code(ERROR_INVALID_HANDLE, std::system_category())
                           : last_error();
    TerminateProcess(process.hProcess, 1);
    return error;
  }
  if (ResumeThread(process.hThread) == static_cast<DWORD>(-1)) {
    const auto error = last_error();
    TerminateProcess(process.hProcess, 1);
    return error;
  }
  return {};
}

// Starts the program with exactly these three handles inherited as its standard streams, so
// children started at the same time by other threads never receive them. With `in_job` the
// process runs in children_job().
Result<Handle, std::error_code> create_with_streams(const std::filesystem::path& program,
                                                    std::wstring command_line, DWORD flags,
                                                    HANDLE input, HANDLE output, HANDLE errors,
                                                    const wchar_t* environment,
                                                    const wchar_t* working_folder, bool in_job) {
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::unique_ptr<char[]> storage(new char[size]);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.get());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return fail(last_error());
  HANDLE handles[3] = {input, output, errors};
  const DWORD count = output == errors ? 2 : 3;
  if (!UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                 count * sizeof(HANDLE), nullptr, nullptr)) {
    const auto error = last_error();
    DeleteProcThreadAttributeList(attributes);
    return fail(error);
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input;
  startup.StartupInfo.hStdOutput = output;
  startup.StartupInfo.hStdError = errors;
  startup.lpAttributeList = attributes;
  PROCESS_INFORMATION process{};
  const DWORD suspended = in_job ? CREATE_SUSPENDED : 0;
  const BOOL created = CreateProcessW(
      program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
      flags | suspended | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
      const_cast<wchar_t*>(environment), working_folder, &startup.StartupInfo, &process);
  const auto error = last_error();
  DeleteProcThreadAttributeList(attributes);
  if (!created) return fail(error);
  Handle thread(process.hThread);
  Handle started(process.hProcess);
  if (in_job) {
    if (const std::error_code job_error = run_in_job(children_job(), process)) {
      return fail(job_error);
    }
  }
  return started;
}

std::wstring command_line_for(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments) {
  return to_wide(windows_command_line(from_wide(program.wstring()), arguments));
}

}  // namespace

struct DetachedProgram::State {
  Handle process;
};

struct ChildProcess::State {
  Handle process;
  std::shared_ptr<PipeBuffer> output_buffer = std::make_shared<PipeBuffer>();
  std::shared_ptr<PipeBuffer> error_buffer = std::make_shared<PipeBuffer>();
  std::thread output_reader;
  std::thread error_reader;
  std::string output;
  std::string errors;
  int exit_code = 0;
  bool ended = false;

  ~State() {
    // A child that still runs keeps its pipes open; its readers finish on their own.
    if (output_reader.joinable()) output_reader.detach();
    if (error_reader.joinable()) error_reader.detach();
  }

  void collect() {
    for (auto [buffer, target] :
         {std::pair{output_buffer.get(), &output}, std::pair{error_buffer.get(), &errors}}) {
      std::lock_guard lock(buffer->mutex);
      target->append(buffer->bytes);
      buffer->bytes.clear();
    }
  }
};

ChildProcess::ChildProcess(std::unique_ptr<State> state) : state_(std::move(state)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess::~ChildProcess() = default;

Result<ChildProcess, std::error_code> ChildProcess::start(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments,
                                                          ChildInput input, OutputSink sink) {
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE output_read = nullptr;
  HANDLE output_write = nullptr;
  HANDLE error_read = nullptr;
  HANDLE error_write = nullptr;
  // A streamed child writes much: a larger pipe means fewer wake-ups of the reader.
  const DWORD output_pipe_size = sink ? 1048576 : 0;
  if (!CreatePipe(&output_read, &output_write, &security, output_pipe_size)) {
    return fail(last_error());
  }
  Handle output_reader(output_read);
  Handle output_writer(output_write);
  if (!CreatePipe(&error_read, &error_write, &security, 0)) return fail(last_error());
  Handle error_reader(error_read);
  Handle error_writer(error_write);
  // Only the child's ends are inherited.
  SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(error_read, HANDLE_FLAG_INHERIT, 0);
  Handle child_input =
      input == ChildInput::null_device ? inheritable_null_device(GENERIC_READ) : inherited_input();
  if (!child_input.is_open()) return fail(last_error());

  auto process = create_with_streams(program, command_line_for(program, arguments),
                                     CREATE_NO_WINDOW, child_input.get(), output_writer.get(),
                                     error_writer.get(), nullptr, nullptr, true);
  if (!process) return fail(process.error());
  auto state = std::make_unique<State>();
  state->process = std::move(*process);
  // The child holds its own copies now; ours would keep the pipes from ever ending.
  output_writer.close();
  error_writer.close();
  state->output_reader =
      start_reader(std::move(output_reader), state->output_buffer, std::move(sink));
  state->error_reader = start_reader(std::move(error_reader), state->error_buffer, OutputSink());
  return ChildProcess(std::move(state));
}

Result<bool, std::error_code> ChildProcess::wait_for(std::chrono::milliseconds budget) {
  if (state_->ended) return true;
  const auto milliseconds =
      static_cast<DWORD>(std::min<std::int64_t>(budget.count(), INFINITE - 1));
  const DWORD waited = WaitForSingleObject(state_->process.get(), milliseconds);
  if (waited == WAIT_FAILED) return fail(last_error());
  if (waited == WAIT_TIMEOUT) {
    state_->collect();
    return false;
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(state_->process.get(), &code)) return fail(last_error());
  // The pipes end once the child (and anything it handed them to) has closed them.
  state_->output_reader.join();
  state_->error_reader.join();
  state_->collect();
  state_->exit_code = static_cast<int>(code);
  state_->ended = true;
  return true;
}

std::error_code ChildProcess::terminate() {
  if (state_->ended) return {};
  return TerminateProcess(state_->process.get(), 1) ? std::error_code() : last_error();
}

int ChildProcess::exit_code() const { return state_->exit_code; }
const std::string& ChildProcess::output() const { return state_->output; }
const std::string& ChildProcess::errors() const { return state_->errors; }

Result<DetachedProgram, std::error_code> start_detached(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment,
    const std::filesystem::path& working_folder) {
  Handle input = inheritable_null_device(GENERIC_READ);
  Handle output = inheritable_null_device(GENERIC_WRITE);
  if (!input.is_open() || !output.is_open()) return fail(last_error());
  const std::wstring block = environment_block(environment);
  const std::wstring folder = working_folder.wstring();
  const auto create = [&](DWORD flags) {
    return create_with_streams(program, command_line_for(program, arguments),
                               CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS | flags, input.get(),
                               output.get(), output.get(), block.c_str(),
                               folder.empty() ? nullptr : folder.c_str(), false);
  };
  // A launcher that is itself a captured child of another sits in that one's job; the detached
  // program must not end with it. A job that allows no breakaway refuses the flag.
  auto process = create(CREATE_BREAKAWAY_FROM_JOB);
  if (!process && process.error().value() == ERROR_ACCESS_DENIED) process = create(0);
  if (!process) return fail(process.error());
  auto state = std::make_shared<DetachedProgram::State>();
  state->process = std::move(*process);
  return DetachedProgram(std::move(state));
}

std::optional<int> DetachedProgram::exit_code() const {
  if (WaitForSingleObject(state_->process.get(), 0) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(state_->process.get(), &code)) return -1;
  return static_cast<int>(code);
}

}  // namespace quarnel::platform
