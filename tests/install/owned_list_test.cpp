#include "install/owned_list.h"

#include <gtest/gtest.h>

#include "result_matchers.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using testing::HasError;
using testing::IsOk;

using Paths = std::vector<std::string>;

TEST(ParseOwned, KeepsOnlyTheStrings) {
  EXPECT_EQ(parse_owned(R"({"files":["a.pack",7,"b.dll",null,["c"]]})"),
            (Paths{"a.pack", "b.dll"}));
  EXPECT_EQ(parse_owned(R"({"files":"a.pack"})"), Paths{});
  EXPECT_EQ(parse_owned(R"(["a.pack"])"), Paths{});
  EXPECT_EQ(parse_owned("{"), Paths{});
}

TEST(OwnedFile, RoundTripsInOrderAndAFailedWriteIsReported) {
  TempFolder folder;
  EXPECT_EQ(read_owned(folder.path()), Paths{});
  ASSERT_THAT(write_owned(folder.path(), {"b.pack", "Data/a b.bin"}), IsOk());
  EXPECT_EQ(folder.read("owned.json"), R"({"files":["b.pack","Data/a b.bin"]})");
  EXPECT_EQ(read_owned(folder.path()), (Paths{"b.pack", "Data/a b.bin"}));
  EXPECT_THAT(write_owned(folder.path() / "missing", {"a.pack"}),
              HasError(UpdateError::Kind::Disk));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

}  // namespace
}  // namespace quarnel
