/*
 * Checks how the raw outcome of a curl run becomes a body or a TransferError, using literal inputs
 * without a process or a network. curl writes the HTTP status as three digits behind the body;
 * split_written_status takes them off, and the status it finds is the `written` value that
 * failure_status and curl_failure expect. Those two combine it with the exit code and the error
 * text. The functions keep no state between calls, so the tests can run in any order.
 */
#include "net/curl_result.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using Status = std::optional<std::uint16_t>;

TEST(CurlResult, SplitsTheWrittenStatusOffTheBody) {
  const struct {
    std::string output;
    std::string body;
    Status status;
  } cases[] = {
      {"{\"a\":1}200", "{\"a\":1}", 200},
      {"version 12345200", "version 12345", 200},  // a body ending in digits loses only three
      {"404", "", 404},
      {"000", "", 0},
      {"20", "20", std::nullopt},
      {"", "", std::nullopt},
      {"body20x", "body20x", std::nullopt},
      {"12\xd9\xa3", "12\xd9\xa3", std::nullopt},  // only ASCII digits count
  };
  for (const auto& c : cases) {
    const CurlOutput split = split_written_status(c.output);
    EXPECT_EQ(split.body, c.body) << c.output;
    // Zero and nothing differ: "000" is a status that was written, as curl does when no answer
    // came, while "20" has too few digits and stays whole as body.
    EXPECT_EQ(split.written_status, c.status) << c.output;
  }
}

// Only exit code 22 yields a status. The written one is used if it is an HTTP error; otherwise the
// number after "returned error: " counts, if it lies within 400 to 599. So 302 with a text saying
// 410 gives 410, and a second blank before the number gives nothing.
TEST(CurlResult, StatusOfAFailedTransfer) {
  const struct {
    int exit_code;
    Status written;
    std::string errors;
    Status expected;
  } cases[] = {
      {22, 404, "", 404},
      {22, 0, "curl: (22) The requested URL returned error: 503", 503},
      {22, 302, "curl: (22) The requested URL returned error: 410", 410},
      {22, 200, "", std::nullopt},
      {22, std::nullopt, "returned error: 599x", 599},
      {22, std::nullopt, "returned error: 600", std::nullopt},
      {22, std::nullopt, "returned error: 399", std::nullopt},
      {22, std::nullopt, "returned error: 70000", std::nullopt},
      {22, std::nullopt, "returned error:  404", std::nullopt},
      {22, std::nullopt, "returned error: ", std::nullopt},
      {28, 404, "returned error: 404", std::nullopt},
      {0, 500, "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure_status(c.exit_code, c.written, c.errors), c.expected)
        << c.exit_code << " " << c.errors;
  }
}

TEST(CurlResult, FailureMessageCarriesTheCodeAndTrimmedErrors) {
  EXPECT_EQ(curl_failure(6, std::nullopt, "  curl: (6) Could not resolve host: x\n"),
            (TransferError{"curl 6: Could not resolve host: x", std::nullopt}));
  // A negative code stands for a curl ended by a signal, here signal 11.
  EXPECT_EQ(curl_failure(-11, std::nullopt, ""), (TransferError{"curl -11: ", std::nullopt}));
  // Trimming knows Unicode blanks such as U+3000, not just ASCII ones. The byte 0xFF is not valid
  // UTF-8 and becomes U+FFFD, so messages can always be shown as text.
  EXPECT_EQ(curl_failure(22, 404, "\u3000bad \xff\n\t"),
            (TransferError{"curl 22: bad \xef\xbf\xbd", 404}));
}

TEST(CurlResult, OnlyABodyRefusedByItsLengthIsTooLarge) {
  EXPECT_TRUE(curl_failure(63, std::nullopt, "curl: (63) Maximum file size exceeded").too_large);
  for (const int other : {0, 1, 22, 28, 56}) {
    EXPECT_FALSE(curl_failure(other, std::nullopt, "").too_large) << other;
  }
}

TEST(CurlResult, ARefusedProtocolAfterARedirectIsAnInsecureRedirect) {
  // Both halves are needed: code 1 and a written 3xx status. Code 1 alone may mean a bad first
  // address, and a 302 with another code failed for another reason.
  const struct {
    int exit_code;
    std::optional<std::uint16_t> written;
    bool insecure;
  } cases[] = {
      {1, 302, true},  {1, 301, true},           {1, 308, true},   {1, 200, false},  {1, 0, false},
      {1, 404, false}, {1, std::nullopt, false}, {22, 302, false}, {63, 302, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(curl_failure(c.exit_code, c.written,
                           "curl: (1) Protocol \"http\" not supported or disabled in libcurl")
                  .insecure_redirect,
              c.insecure)
        << c.exit_code << " " << c.written.value_or(0);
  }
}

TEST(CurlResult, CurlsOwnPrefixIsNotRepeated) {
  // The prefix is cut only at the very start, with the number and the blank after it. Anything
  // else stays, so no part of an unusual text is lost.
  const struct {
    std::string errors, message;
  } cases[] = {
      {"curl: (28) Operation timed out after 30000 milliseconds",
       "curl 28: Operation timed out "
       "after 30000 milliseconds"},
      {"curl: () odd", "curl 28: curl: () odd"},
      {"curl: (28)no blank", "curl 28: curl: (28)no blank"},
      {"Warning: x\ncurl: (28) late", "curl 28: Warning: x\ncurl: (28) late"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(curl_failure(28, std::nullopt, c.errors).message, c.message) << c.errors;
  }
}

}  // namespace
}  // namespace quarnel
