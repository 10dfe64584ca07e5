#pragma once

#include <cstdint>
#include <system_error>
#include <utility>

namespace quarnel::platform {

// A file handle of the system (a descriptor on POSIX, a HANDLE on Windows) with one owner, which
// closes it once.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(std::intptr_t value) : value_(value) {}
  FileHandle(FileHandle&& other) noexcept : value_(std::exchange(other.value_, kNone)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      // A failed close has nobody to tell here; the owner who cares calls close() itself.
      static_cast<void>(close());
      value_ = std::exchange(other.value_, kNone);
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { static_cast<void>(close()); }

  std::intptr_t get() const { return value_; }
  bool is_open() const { return value_ != kNone; }
  // Closes the handle, or does nothing when none is open; what the system said.
  std::error_code close();

 private:
  // No descriptor on POSIX, INVALID_HANDLE_VALUE on Windows.
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t value_ = kNone;
};

}  // namespace quarnel::platform
