/*
 * Checks the gtest matchers for Result together with Result itself, using one failing function as
 * the common source of errors.
 */
#include "common/result.h"

#include <gtest/gtest.h>

#include "common/update_error.h"
#include "result_matchers.h"

namespace quarnel {
namespace {

using testing::HasError;
using testing::IsOk;
using ::testing::Not;

Result<int, UpdateError> disk_failure() { return fail(UpdateError::disk("stage: full")); }

TEST(ResultMatchers, TellSuccessFromEachFailure) {
  const Result<int, UpdateError> ok = 7;
  EXPECT_THAT(ok, IsOk());
  EXPECT_THAT(ok, Not(HasError(UpdateError::Kind::Disk)));
  EXPECT_THAT(disk_failure(), Not(IsOk()));
  EXPECT_THAT(disk_failure(), HasError(UpdateError::Kind::Disk));
  // HasError takes either a kind or a whole error: given a kind it ignores the text, given an
  // error the text must match too, as the "stage: other" case shows.
  EXPECT_THAT(disk_failure(), Not(HasError(UpdateError::Kind::Network)));
  EXPECT_THAT(disk_failure(), HasError(UpdateError::disk("stage: full")));
  EXPECT_THAT(disk_failure(), Not(HasError(UpdateError::disk("stage: other"))));
  const Result<void, std::string> failed = fail(std::string("no"));
  EXPECT_THAT(failed, HasError(std::string("no")));
}

TEST(Result, MovesItsValueAndItsErrorOut) {
  Result<std::string, std::string> value = std::string(100, 'v');
  // Moving the Result first makes value() run on an rvalue, so the string can be handed out
  // instead of copied.
  EXPECT_EQ(std::move(value).value(), std::string(100, 'v'));
  Result<std::string, std::string> error = fail(std::string(100, 'e'));
  EXPECT_EQ(std::move(error).error(), std::string(100, 'e'));
  ignore_error(disk_failure());
}

}  // namespace
}  // namespace quarnel
