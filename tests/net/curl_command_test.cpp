#include "net/curl_command.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using Arguments = std::vector<std::string>;

const std::string kUrl = "https://example.test/manifest.json?t=1";

Arguments with_base(const Arguments& after_url) {
  Arguments arguments = {"--fail",
                         "--silent",
                         "--show-error",
                         "--location",
                         "--proto",
                         "=http,https",
                         "--proto-redir",
                         "=https",
                         "--connect-timeout",
                         "20",
                         "-w",
                         "%{http_code}",
                         "-H",
                         "User-Agent: quarnel-launcher",
                         kUrl};
  arguments.insert(arguments.end(), after_url.begin(), after_url.end());
  return arguments;
}

TEST(CurlCommand, FetchArguments) {
  EXPECT_EQ(fetch_arguments(kUrl), with_base({"--max-time", "60", "--max-filesize", "4194304"}));
}

TEST(CurlCommand, FetchLimitedOverridesTheConnectTimeout) {
  EXPECT_EQ(fetch_limited_arguments(kUrl, 10, 131072),
            with_base({"--connect-timeout", "5", "--max-time", "10", "--max-filesize", "131072"}));
  EXPECT_EQ(fetch_limited_arguments(kUrl, 4294967295u, 18446744073709551615u),
            with_base({"--connect-timeout", "5", "--max-time", "4294967295", "--max-filesize",
                       "18446744073709551615"}));
}

TEST(CurlCommand, DownloadResumesOnlyWhenAsked) {
  EXPECT_EQ(download_arguments(kUrl, "/stage/ab.part", false),
            with_base({"--speed-limit", "1024", "--speed-time", "30", "-o", "/stage/ab.part"}));
  EXPECT_EQ(download_arguments(kUrl, "/stage/ab.part", true),
            with_base({"--speed-limit", "1024", "--speed-time", "30", "-C", "-", "-o",
                       "/stage/ab.part"}));
}

TEST(CurlCommand, DownloadRangeEndsOneBeforeTheEndOffset) {
  const struct {
    std::uint64_t start, end;
    std::string range;
  } cases[] = {
      {0, 1048576, "0-1048575"},
      {1048576, 2621440, "1048576-2621439"},
      {7, 8, "7-7"},
      {0, 18446744073709551615u, "0-18446744073709551614"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(download_range_arguments(kUrl, c.start, c.end, "/stage/p/c1.part"),
              with_base({"--speed-limit", "1024", "--speed-time", "30", "-r", c.range, "-o",
                         "/stage/p/c1.part"}))
        << c.range;
  }
}

TEST(CurlCommand, DestinationWithBlanksAndDashesStaysOneArgument) {
  const auto arguments = download_arguments(kUrl, "-my folder/a b.part", false);
  EXPECT_EQ(arguments.end()[-2], "-o");
  EXPECT_EQ(arguments.back(), "-my folder/a b.part");
}

TEST(CurlCommand, OnlyHttpAndHttpsAddressesAreTransferUrls) {
  const struct {
    std::string url;
    bool accepted;
  } cases[] = {
      {"https://example.test/a", true},
      {"http://127.0.0.1:8470/a", true},
      {"-o/etc/passwd", false},
      {"--config=/tmp/x", false},
      {"file:///etc/passwd", false},
      {"ftp://example.test/a", false},
      {" https://example.test/a", false},
      {"https:/example.test", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_transfer_url(c.url), c.accepted) << c.url;
}

}  // namespace
}  // namespace quarnel
