/*
 * Starts a program with a given environment and hands it the caller's standard streams, then
 * either lets it go or waits for its exit code. The usable streams are collected first and put in
 * an attribute list that limits inheritance to them. Process creation uses that list and returns
 * an open process handle, which both public functions close when done.
 */
#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/process/command_line.h"
#include "platform/win32_support.h"
#include "selfupdate/relaunch.h"

namespace quarnel {

namespace {

// Must be called right after the failing call, before another system call can replace the stored
// error.
std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// The caller's standard streams that the program can be given: open, inheritable, each once. A
// program of the GUI subsystem gets none of them unless they are handed over explicitly, so
// without this a script would lose what the handed-over run writes.
std::vector<HANDLE> standard_streams() {
  std::vector<HANDLE> streams;
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    HANDLE stream = GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) continue;
    // Output and error often share one handle, and a handle list with a duplicate makes process
    // creation fail.
    if (std::find(streams.begin(), streams.end(), stream) != streams.end()) continue;
    // Handles in the list must be inheritable; this sets the flag on the caller's own handle, and
    // a stream that refuses it is left out.
    if (SetHandleInformation(stream, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
      streams.push_back(stream);
    }
  }
  return streams;
}

// A list of the handles the program may inherit: the standard streams and nothing else.
class InheritedHandles {
 public:
  explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    if (handles_.empty()) return;
    SIZE_T size = 0;
    // This first call is expected to fail: it just reports how many bytes the list needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    // Kept apart from list_ because an initialised list must be deleted even when adding the
    // handles fails.
    initialised_ = true;
    // The list stores a pointer to the handle array rather than a copy, so handles_ must stay
    // alive and unmoved until the process is created.
    if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                  handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      list_ = list;
    }
  }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;
  ~InheritedHandles() {
    if (initialised_) {
      DeleteProcThreadAttributeList(
          reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data()));
    }
  }

  // Null when the streams cannot be limited to this list; then none are handed over.
  LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<unsigned char> storage_;
  bool initialised_ = false;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

Result<PROCESS_INFORMATION, std::error_code> create(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment) {
  std::wstring block = platform::environment_block(environment);
  std::wstring command_line = platform::to_wide(
      platform::windows_command_line(platform::from_wide(program.wstring()), arguments));
  // Has to live past CreateProcessW, which reads the attribute list and the handles behind it.
  const InheritedHandles inherited(standard_streams());
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  // The block is UTF-16; without this flag the system would read it as ANSI text.
  DWORD flags = CREATE_UNICODE_ENVIRONMENT;
  if (inherited.list() != nullptr) {
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.StartupInfo.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.StartupInfo.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.lpAttributeList = inherited.list();
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  PROCESS_INFORMATION process{};
  // Inheritance is switched on just when the list exists; otherwise the program would receive
  // every inheritable handle of this process.
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr,
                      inherited.list() != nullptr, flags, block.data(), nullptr,
                      &startup.StartupInfo, &process)) {
    return fail(last_error());
  }
  // The thread handle is not needed, but the process handle stays open and the caller must close
  // it.
  CloseHandle(process.hThread);
  return process;
}

}  // namespace

std::error_code relaunch(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) {
  const auto process = create(program, arguments, environment);
  if (!process) return process.error();
  CloseHandle(process->hProcess);
  return {};
}

Result<int, std::error_code> relaunch_and_wait(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment) {
  const auto process = create(program, arguments, environment);
  if (!process) return fail(process.error());
  DWORD code = 1;
  const bool ended = WaitForSingleObject(process->hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process->hProcess, &code);
  // The error is read before CloseHandle, which could overwrite it.
  const std::error_code error = ended ? std::error_code() : last_error();
  CloseHandle(process->hProcess);
  if (!ended) return fail(error);
  // Large codes turn negative in the cast: 0xC0000005 becomes -1073741819.
  return static_cast<int>(code);
}

}  // namespace quarnel
