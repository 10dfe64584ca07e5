// The parts of the positional file that stand on its own interface, the same on every system.
#include "platform/files/positional_file.h"

#include <algorithm>
#include <memory>

namespace quarnel::platform {

std::error_code PositionalFile::copy_through_memory(FileReader& source, std::uint64_t source_offset,
                                                    std::uint64_t offset, std::uint64_t length) {
  constexpr std::size_t kBlock = 1048576;
  // The source is read from its current position, so one seek is enough; the reads then move it
  // along.
  if (const std::error_code error = source.seek(source_offset)) return error;
  const auto block =
      std::make_unique<char[]>(static_cast<std::size_t>(std::min<std::uint64_t>(length, kBlock)));
  while (length > 0) {
    // A length of 2,500,000 asks for 1,048,576 bytes twice and then 402,848. A short read only
    // advances by what arrived.
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length, kBlock));
    auto got = source.read(block.get(), want);
    if (!got) return got.error();
    // The source ended before `length` bytes came; without this the loop would never finish.
    if (*got == 0) return std::make_error_code(std::errc::io_error);
    if (const std::error_code error = write_at(offset, block.get(), *got)) return error;
    offset += *got;
    length -= *got;
  }
  return {};
}

}  // namespace quarnel::platform
