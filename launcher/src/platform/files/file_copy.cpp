/*
 * Copies a file in chunks through one buffer, then its permissions, stopping at the first error
 * and returning it.
 */
#include "platform/files/file_copy.h"

#include <vector>

#include "platform/files/file_reader.h"
#include "platform/files/positional_file.h"

namespace quarnel::platform {
namespace {

constexpr std::size_t kChunk = 1 << 20;

std::error_code copy_bytes(FileReader& reader, PositionalFile& writer) {
  std::vector<char> buffer(kChunk);
  std::uint64_t offset = 0;
  for (;;) {
    const auto read = reader.read(buffer.data(), buffer.size());
    if (!read) return read.error();
    // A read of zero bytes is the end of the file; a short read just moves the offset by what
    // arrived.
    if (*read == 0) return {};
    if (const std::error_code error = writer.write_at(offset, buffer.data(), *read)) return error;
    offset += *read;
  }
}

}  // namespace

std::error_code copy_file_bytes(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
  // The source is opened first, so a missing one fails before the target is touched.
  auto reader = FileReader::open_regular(from);
  if (!reader) return reader.error();
  auto writer = PositionalFile::open(to);
  if (!writer) return writer.error();
  // A device such as /dev/full has no size to cut.
  const auto held = writer->size();
  if (!held) return held.error();
  // Without the cut, a longer old target would keep its tail behind the new bytes.
  if (*held > 0) {
    if (const std::error_code error = writer->resize(0)) return error;
  }
  if (const std::error_code error = copy_bytes(*reader, *writer)) return error;
  // Closed by hand so that an error from closing reaches the caller.
  if (const std::error_code error = writer->close()) return error;
  std::error_code error;
  // An error from here on is returned although the bytes are already copied.
  const auto mode = std::filesystem::status(from, error).permissions();
  if (!error) std::filesystem::permissions(to, mode, error);
  return error;
}

}  // namespace quarnel::platform
