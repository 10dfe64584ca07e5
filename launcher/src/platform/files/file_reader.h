#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "common/result.h"
#include "platform/files/file_handle.h"

namespace quarnel::platform {

// A regular file opened for reading. Opening never waits: a FIFO, a device or a folder at the
// path (or at the end of a link) is refused, never opened for a read that could block forever.
class FileReader {
 public:
  static Result<FileReader, std::error_code> open_regular(const std::filesystem::path& path);

  FileReader(FileReader&& other) noexcept = default;
  FileReader& operator=(FileReader&& other) noexcept = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader() = default;

  // Up to `size` bytes from the current position; 0 at the end of the file. A read that the
  // system reports as interrupted is retried.
  Result<std::size_t, std::error_code> read(char* buffer, std::size_t size);
  std::error_code seek(std::uint64_t offset);
  // The range will not be read again: the system may let its cached pages go now. A hint only.
  void release_cached(std::uint64_t offset, std::uint64_t length);
  // The system's handle, for the platform's own copies; the reader keeps owning it.
  std::intptr_t handle() const { return handle_.get(); }

 private:
  explicit FileReader(std::intptr_t handle) : handle_(handle) {}
  void close();

  FileHandle handle_;
};

}  // namespace quarnel::platform
