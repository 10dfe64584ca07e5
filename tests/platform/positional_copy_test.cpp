#include <gtest/gtest.h>

#include "platform/files/positional_file.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

using CopyWay = std::error_code (PositionalFile::*)(FileReader&, std::uint64_t, std::uint64_t,
                                                    std::uint64_t);

// The system's copy and the one through memory put the same bytes at the same place.
TEST(PositionalCopy, BothWaysCopyARangeToItsPlaceAndRefuseAShortSource) {
  const std::string source = pattern(3 * 1048576 + 17);
  for (const CopyWay way : {&PositionalFile::copy_from, &PositionalFile::copy_through_memory}) {
    TempFolder folder;
    folder.write("source", source);
    folder.write("target", std::string(100, 'x'));
    auto reader = FileReader::open_regular(folder.path() / "source");
    auto target = PositionalFile::open(folder.path() / "target");
    ASSERT_TRUE(reader && target);
    // Past the target's end, and across the 1 MiB blocks of the copy through memory.
    EXPECT_FALSE(((*target).*way)(*reader, 1048570, 200, 2 * 1048576));
    EXPECT_FALSE(((*target).*way)(*reader, 0, 10, 5));
    EXPECT_EQ(((*target).*way)(*reader, source.size() - 10, 0, 11),
              std::make_error_code(std::errc::io_error));
    ASSERT_FALSE(target->close());
    std::string expected = std::string(100, 'x') + std::string(2 * 1048576 + 100, '\0');
    expected.replace(200, 2 * 1048576, source.substr(1048570, 2 * 1048576));
    expected.replace(10, 5, source.substr(0, 5));
    const std::string copied = folder.read("target");
    // The short copy may have written the bytes there were before it failed.
    EXPECT_EQ(copied.substr(10), expected.substr(10));
    EXPECT_EQ(copied.size(), expected.size());
  }
}

}  // namespace
}  // namespace quarnel::platform
