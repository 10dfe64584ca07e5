#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "common/result.h"
#include "platform/files/file_handle.h"
#include "platform/files/file_reader.h"

namespace quarnel::platform {

// A file written and read at explicit offsets, so that several threads can fill their
// own ranges of it through one handle at the same time.
class PositionalFile {
 public:
  // Opens the file for reading and writing, creating it empty when it is missing; its content
  // is kept.
  static Result<PositionalFile, std::error_code> open(const std::filesystem::path& path);

  PositionalFile(PositionalFile&& other) noexcept = default;
  PositionalFile& operator=(PositionalFile&& other) noexcept = default;
  PositionalFile(const PositionalFile&) = delete;
  PositionalFile& operator=(const PositionalFile&) = delete;
  ~PositionalFile() = default;

  // Writes all of the bytes at `offset`, growing the file when needed.
  std::error_code write_at(std::uint64_t offset, const char* bytes, std::size_t size);
  // Up to `size` bytes from `offset`; fewer only at the end of the file (0 past it).
  Result<std::size_t, std::error_code> read_at(std::uint64_t offset, char* buffer,
                                               std::size_t size);
  // Copies `length` bytes from `source_offset` of `source` to `offset` of this file, inside the
  // system where it can (the bytes never pass through the process), otherwise as
  // copy_through_memory does. Fails when the source holds fewer bytes.
  std::error_code copy_from(FileReader& source, std::uint64_t source_offset, std::uint64_t offset,
                            std::uint64_t length);
  // The same, read into a buffer of the process and written from there.
  std::error_code copy_through_memory(FileReader& source, std::uint64_t source_offset,
                                      std::uint64_t offset, std::uint64_t length);
  // Asks the system to start writing the range to the disk now, without waiting, so that a
  // later flush of the whole file has little left to do. Only a hint: nothing is reported.
  void start_writeback(std::uint64_t offset, std::uint64_t length);
  // Cuts or extends the file to `size` bytes; an extension reads as zeros.
  std::error_code resize(std::uint64_t size);
  Result<std::uint64_t, std::error_code> size() const;
  // Closes the handle now, telling whether the system took the last writes.
  std::error_code close();

 private:
  explicit PositionalFile(std::intptr_t handle) : handle_(handle) {}

  FileHandle handle_;
};

}  // namespace quarnel::platform
