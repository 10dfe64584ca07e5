/*
 * Pins down the exact arguments and config text handed to curl, in order, for small fetches, whole
 * and ranged downloads and batches. The command-line tests build their expectation from one shared
 * list of options and add what the transfer needs after the address. Other tests cover the time
 * limit, the guard against a user's curlrc and the check on which addresses may be transferred at
 * all.
 */
#include "net/curl_command.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using Arguments = std::vector<std::string>;

const std::string kUrl = "https://example.test/manifest.json?t=1";

// The address comes before the options of the single transfer, so a later option can override a
// shared one.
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
  // The connect timeout now appears twice, 20 and then 5; curl uses the last value given.
  EXPECT_EQ(fetch_limited_arguments(kUrl, 10, 131072),
            with_base({"--connect-timeout", "5", "--max-time", "10", "--max-filesize", "131072"}));
  // The largest 32-bit time and 64-bit size must be printed in full, without wrapping or a sign.
  EXPECT_EQ(fetch_limited_arguments(kUrl, 4294967295u, 18446744073709551615u),
            with_base({"--connect-timeout", "5", "--max-time", "4294967295", "--max-filesize",
                       "18446744073709551615"}));
}

TEST(CurlCommand, DownloadIsBoundedInSizeAndTimeAndResumesOnlyWhenAsked) {
  // The limit of 40 seconds is what the time-limit test below gets for 74656 bytes. The speed
  // options end a transfer that stays under 1024 bytes a second for 30 seconds.
  EXPECT_EQ(download_arguments(kUrl, "/stage/ab.part", false, 74656, 40),
            with_base({"--speed-limit", "1024", "--speed-time", "30", "--max-filesize", "74656",
                       "--max-time", "40", "-o", "/stage/ab.part"}));
  // Resuming adds only "-C -", which makes curl work out the offset from the file already there.
  EXPECT_EQ(download_arguments(kUrl, "/stage/ab.part", true, 74656, 40),
            with_base({"--speed-limit", "1024", "--speed-time", "30", "--max-filesize", "74656",
                       "--max-time", "40", "-C", "-", "-o", "/stage/ab.part"}));
  // curl takes a size limit of 0 for no limit at all, so an empty file gets none.
  EXPECT_EQ(download_arguments(kUrl, "/stage/ab.part", false, 0, 30),
            with_base({"--speed-limit", "1024", "--speed-time", "30", "--max-time", "30", "-o",
                       "/stage/ab.part"}));
}

TEST(CurlCommand, DownloadRangeIsBoundedByItsLengthAndEndsOneBeforeTheEndOffset) {
  // The end offset is exclusive but curl's range includes its last byte, so 1048576 to 2621440
  // becomes "1048576-2621439" with a length of 1572864. A single byte, 7 to 8, is "7-7".
  const struct {
    std::uint64_t start, end;
    std::string length, range;
  } cases[] = {
      {0, 1048576, "1048576", "0-1048575"},
      {1048576, 2621440, "1572864", "1048576-2621439"},
      {7, 8, "1", "7-7"},
      {0, 18446744073709551615u, "18446744073709551615", "0-18446744073709551614"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(download_range_arguments(kUrl, c.start, c.end, "/stage/p/c1.part", 158),
              with_base({"--speed-limit", "1024", "--speed-time", "30", "--max-filesize", c.length,
                         "--max-time", "158", "-r", c.range, "-o", "/stage/p/c1.part"}))
        << c.range;
  }
}

TEST(CurlCommand, TimeLimitIsTheAllowancePlusTheBytesAtTheSlowestRate) {
  // The limit is 30 seconds plus the bytes divided by 8192, rounded up: 74656 / 8192 is about 9.1,
  // so 10 + 30 = 40.
  const TransferPace pace{8192, 30};
  EXPECT_EQ(transfer_time_limit(0, pace), 30u);
  EXPECT_EQ(transfer_time_limit(1, pace), 31u);
  EXPECT_EQ(transfer_time_limit(8192, pace), 31u);
  EXPECT_EQ(transfer_time_limit(74656, pace), 40u);
  EXPECT_EQ(transfer_time_limit(8388608, pace), 1054u);
  // The result stops at the 32-bit maximum. Rounding up by first adding to the byte count would
  // overflow here.
  EXPECT_EQ(transfer_time_limit(UINT64_MAX, pace), UINT32_MAX);
  EXPECT_EQ(transfer_time_limit(UINT64_MAX, TransferPace{0, 30}), UINT32_MAX);
  // A rate of 0 counts as one byte a second, which avoids dividing by zero: 5 + 30 = 35.
  EXPECT_EQ(transfer_time_limit(5, TransferPace{0, 30}), 35u);
}

TEST(CurlCommand, DestinationWithBlanksAndDashesStaysOneArgument) {
  const auto arguments = download_arguments(kUrl, "-my folder/a b.part", false, 10, 30);
  // Directly after "-o" curl takes the next argument as a file name, so its leading dash does not
  // make it an option.
  EXPECT_EQ(arguments.end()[-2], "-o");
  EXPECT_EQ(arguments.back(), "-my folder/a b.part");
}

// curl honours -q only as the first argument, so it must go in front even of an empty list.
TEST(CurlCommand, NoCurlrcAppliesBecauseMinusQComesFirst) {
  EXPECT_EQ(without_curlrc({"--fail", "-o", "x"}), (Arguments{"-q", "--fail", "-o", "x"}));
  EXPECT_EQ(without_curlrc({}), Arguments{"-q"});
}

TEST(CurlCommand, BatchConfigQuotesEveryByteSoNoneStartsALineOrOption) {
  const auto text =
      batch_config({{"http://h/a\"b\n\r\t\v\\x", 5, 31}, {"https://h/second", 0, 30}});
  ASSERT_TRUE(text.has_value()) << text.error();
  const std::string options =
      "fail\nsilent\nshow-error\nlocation\nproto = \"=http,https\"\n"
      "proto-redir = \"=https\"\nconnect-timeout = 20\nwrite-out = \"%{http_code}\"\n"
      "header = \"User-Agent: quarnel-launcher\"\nspeed-limit = 1024\nspeed-time = 30\n";
  // No output is named: every body goes to standard output, followed by its status. A size of 0
  // sets no size cap, which curl would read as none anyway.
  EXPECT_EQ(*text, "url = \"http://h/a\\\"b\\n\\r\\t\\v\\\\x\"\n" + options +
                       "max-filesize = 5\nmax-time = 31\n"
                       "next\nurl = \"https://h/second\"\n" +
                       options + "max-time = 30\n");
  // With --fail-early curl stops at the first failed transfer instead of going on to the next
  // address.
  EXPECT_EQ(batch_arguments("/stage/a b.batch"),
            (Arguments{"--fail-early", "-K", "/stage/a b.batch"}));
}

TEST(CurlCommand, BatchConfigRefusesControlCharactersCurlCannotEscape) {
  // Covers the control characters below 0x20 and 0x7F, leaving out the four that can be escaped.
  for (int byte = 0; byte < 0x80; ++byte) {
    const char c = static_cast<char>(byte);
    if (byte >= 0x20 && byte != 0x7F) continue;
    if (c == '\t' || c == '\n' || c == '\r' || c == '\v') continue;
    // Adding c as a char keeps even the zero byte inside the string.
    const std::string url = std::string("http://h/a") + c + "b";
    // The bad address comes second, after a good one, so one bad entry must refuse the whole
    // batch.
    const auto text = batch_config({BatchEntry{kUrl, 1, 30}, BatchEntry{url, 1, 30}});
    ASSERT_FALSE(text.has_value()) << byte;
    EXPECT_TRUE(
        text.error().starts_with("cannot hand curl a name holding the control character 0x"))
        << text.error();
  }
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
