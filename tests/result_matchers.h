#pragma once

#include <gmock/gmock.h>

#include <type_traits>

namespace quarnel::testing {

// EXPECT_THAT(result, IsOk()): the result holds a value; a failure prints the error.
MATCHER(IsOk, "succeeds") {
  if (arg.has_value()) return true;
  *result_listener << "which failed with " << ::testing::PrintToString(arg.error());
  return false;
}

template <class E, class Expected>
bool error_matches(const E& error, const Expected& expected) {
  if constexpr (requires { error.kind == expected; }) {
    return error.kind == expected;
  } else {
    return error == expected;
  }
}

// EXPECT_THAT(result, HasError(UpdateError::Kind::Disk)) compares the error's kind;
// HasError(value) compares the whole error.
MATCHER_P(HasError, expected, "fails with " + ::testing::PrintToString(expected)) {
  if (arg.has_value()) {
    *result_listener << "which succeeded";
    return false;
  }
  *result_listener << "which failed with " << ::testing::PrintToString(arg.error());
  return error_matches(arg.error(), expected);
}

}  // namespace quarnel::testing
