/*
 * Writes the files of a batch stream one at a time as their bytes arrive. Both take and done go
 * through open, which switches files, and end_current deals with the file an interrupted stream
 * left open. The first disk error is kept and makes every later open fail, so nothing more is
 * written after it.
 */
#include "chunked/batch_writer.h"

#include <algorithm>

#include "chunked/download_internal.h"

namespace quarnel {

bool BatchWriter::open(std::size_t index) {
  if (write_error_) return false;
  if (file_ && current_ == index) return true;
  close_current();
  auto opened = platform::PositionalFile::open(targets_[index].part);
  if (!opened) {
    write_error_ = opened.error();
    return false;
  }
  // A download left by an earlier batch that was cut is started again from nothing.
  if (const std::error_code error = opened->resize(0)) {
    write_error_ = error;
    return false;
  }
  // Set only once the file is emptied, so an open file and a written_ of 0 start together.
  file_.emplace(std::move(*opened));
  current_ = index;
  written_ = 0;
  return true;
}

void BatchWriter::close_current() {
  if (!file_) return;
  if (const std::error_code error = file_->close(); error && !write_error_) write_error_ = error;
  file_.reset();
}

void BatchWriter::take(std::size_t index, std::string_view bytes) {
  if (bytes.empty()) return;
  // Noted before the disk is tried, so it tells of the server even when the write fails.
  heard_ = true;
  if (!open(index)) return;
  // written_ never passes the size, so this cannot wrap. With size 10, 8 written and 5 bytes
  // arriving, room is 2 and the last 3 bytes are dropped.
  const std::uint64_t room = targets_[index].size - written_;
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), room));
  if (count == 0) return;
  if (const std::error_code error = file_->write_at(written_, bytes.data(), count)) {
    write_error_ = error;
    return;
  }
  written_ += count;
}

bool BatchWriter::done(std::size_t index) {
  // An empty file gets no bytes, but is still made.
  if (!open(index)) return false;
  // Closing can report a write error of its own, so the file is counted only afterwards.
  close_current();
  if (write_error_) {
    download_detail::remove_quietly(targets_[index].part);
    return false;
  }
  ++files_done_;
  return true;
}

void BatchWriter::end_current(bool keep) {
  if (!file_) return;
  close_current();
  if (!keep) download_detail::remove_quietly(targets_[current_].part);
}

}  // namespace quarnel
