/*
 * Tests the record of the files the launcher has installed, a JSON list of paths. Text of the
 * wrong shape gives an empty list, as does a missing file, while a failed write is an error. The
 * file test compares the exact bytes and then reads the same paths back.
 */
#include "install/owned_list.h"

#include <gtest/gtest.h>

#include "install/install_fixture.h"
#include "result_matchers.h"

namespace quarnel {
namespace {

using testing::HasError;
using testing::IsOk;

using Paths = std::vector<std::string>;

TEST(ParseOwned, KeepsOnlyTheStrings) {
  // Elements that are not strings drop out one by one, and the strings around them keep their
  // order.
  EXPECT_EQ(parse_owned(R"({"files":["a.pack",7,"b.dll",null,["c"]]})"),
            (Paths{"a.pack", "b.dll"}));
  EXPECT_EQ(parse_owned(R"({"files":"a.pack"})"), Paths{});
  EXPECT_EQ(parse_owned(R"(["a.pack"])"), Paths{});
  EXPECT_EQ(parse_owned("{"), Paths{});
}

TEST(OwnedFile, RoundTripsInOrderAndAFailedWriteIsReported) {
  ClientFolder client;
  EXPECT_EQ(read_owned(client.data()), Paths{});
  ASSERT_THAT(write_owned(client.data(), {"b.pack", "Data/a b.bin"}), IsOk());
  EXPECT_EQ(client.read(".quarnel_launcher/owned.json"), R"({"files":["b.pack","Data/a b.bin"]})");
  EXPECT_EQ(read_owned(client.data()), (Paths{"b.pack", "Data/a b.bin"}));
  EXPECT_THAT(write_owned(DataFolder(client.outside().path() / "missing"), {"a.pack"}),
              HasError(UpdateError::Kind::Disk));
  // The failed write must not create the missing data folder on its way.
  EXPECT_FALSE(std::filesystem::exists(client.outside().path() / "missing"));
}

}  // namespace
}  // namespace quarnel
