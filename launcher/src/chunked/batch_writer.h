#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files/positional_file.h"

namespace quarnel {

// Where one file of a batch goes, and the most bytes it may have there.
struct BatchTarget {
  std::filesystem::path part;
  std::uint64_t size = 0;
};

// Writes the files of one batch stream to their downloads, one file open at a time, each from
// nothing and never past its size. Files are numbered as in the stream.
class BatchWriter {
 public:
  explicit BatchWriter(std::vector<BatchTarget> targets) : targets_(std::move(targets)) {}

  // The next bytes of file `index`; whatever would take it past its size is dropped.
  void take(std::size_t index, std::string_view bytes);
  // File `index` came whole and is closed; false when the disk refused it, and then it stays
  // the file the stream ended in.
  bool done(std::size_t index);
  // Closes the file the stream ended in, if one is open, deleting it unless `keep`.
  void end_current(bool keep);

  // How many files came whole.
  std::size_t files_done() const { return files_done_; }
  // Whether any byte arrived.
  bool heard_from_server() const { return heard_; }
  // The first write the disk refused; nothing more is written after it.
  std::error_code write_error() const { return write_error_; }

 private:
  // Opens file `index` empty unless it is the one open.
  bool open(std::size_t index);
  void close_current();

  std::vector<BatchTarget> targets_;
  std::optional<platform::PositionalFile> file_;
  std::size_t current_ = 0;
  std::uint64_t written_ = 0;
  std::size_t files_done_ = 0;
  bool heard_ = false;
  std::error_code write_error_;
};

}  // namespace quarnel
