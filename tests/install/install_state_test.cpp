/*
 * Tests the small JSON record of the installed version and package. The parser is tried on text
 * alone, then the file is written through a ClientFolder, compared byte for byte and read back.
 * Unusable text and a missing file both give an empty state, while a failed write is an error.
 */
#include "install/install_state.h"

#include <gtest/gtest.h>

#include "install/install_fixture.h"

namespace quarnel {
namespace {

TEST(ParseInstallState, TakesOnlyUnsignedIntegers) {
  struct Case {
    const char* text;
    InstallState state;
  };
  // The state lists the version first, the JSON the package. Each number must fit 64 bits without
  // a sign: 2^64 - 1 is read, while 2^64, -1, 1.5 and the string "12" leave their member empty.
  const Case cases[] = {
      {R"({"package":7,"version":42})", {42, 7}},
      {R"({"package":null,"version":43})", {43, std::nullopt}},
      {R"({"version":"12"})", {}},
      {R"({"version":-1,"package":1.5})", {}},
      {R"({"version":18446744073709551615})", {18446744073709551615ull, std::nullopt}},
      {R"({"version":18446744073709551616})", {}},
      {R"([42])", {}},
      {"not json", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_install_state(c.text), c.state) << c.text;
}

TEST(InstallStateFile, WritesExactlyTheTwoKeysAndReadsThemBack) {
  ClientFolder client;
  EXPECT_EQ(read_install_state(client.data()), InstallState{});
  ASSERT_TRUE(write_install_state(client.data(), 42, 7));
  EXPECT_EQ(client.read(".quarnel_launcher/state.json"), R"({"package":7,"version":42})");
  EXPECT_EQ(read_install_state(client.data()), (InstallState{42, 7}));
  ASSERT_TRUE(write_install_state(client.data(), 43, std::nullopt));
  EXPECT_EQ(client.read(".quarnel_launcher/state.json"), R"({"package":null,"version":43})");
}

TEST(InstallStateFile, AFailedWriteIsADiskError) {
  ClientFolder client;
  const auto result = write_install_state(DataFolder(client.outside().path() / "missing"), 1, 1);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Disk);
  // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
  // system's own message open.
  EXPECT_EQ(result.error().text.rfind("write: ", 0), 0u);
}

}  // namespace
}  // namespace quarnel
