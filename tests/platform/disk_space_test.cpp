/*
 * Checks that free_disk_space gives a result for an existing folder and none for a missing path.
 */
#include "platform/files/disk_space.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

TEST(FreeDiskSpace, AnExistingPathHasAFigureAndAMissingOneNone) {
  TempFolder temp;
  EXPECT_TRUE(platform::free_disk_space(temp.path()));
  EXPECT_FALSE(platform::free_disk_space(temp.path() / "missing"));
}

}  // namespace
}  // namespace quarnel
