// CurlTransport against a stand-in curl: the stand-in records the arguments it got and then runs
// a behaviour script chosen by the test.
#include "net/curl_transport.h"

#include <gtest/gtest.h>

#include "net/curl_command.h"
#include "net/stream_record.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

// The failure of a transfer that brought more than `bytes` bytes.
TransferError past_bound(std::uint64_t bytes, bool range_ignored) {
  TransferError error{"the server sent more than " + std::to_string(bytes) + " bytes", std::nullopt,
                      range_ignored};
  error.too_large = true;
  return error;
}

// Each test gets its own folder holding the script named curl, the behaviour it runs and the
// arguments it recorded. A test sets a behaviour, calls transport_, and then looks at the result,
// the arguments, or both.
class CurlTransportTest : public testing::Test {
 protected:
  CurlTransportTest() {
    // The script saves its arguments with a NUL after each, as blanks and newlines may occur
    // inside them. The eval line then picks the last one: with 7 arguments it sees
    // destination=${7}. The behaviour is sourced, not run as a process of its own, so it can use
    // $destination and its exit code becomes that of curl.
    const auto curl = folder_.write("curl",
                                    "#!/bin/sh\n"
                                    "here=$(dirname \"$0\")\n"
                                    "printf '%s\\0' \"$@\" > \"$here/args\"\n"
                                    "eval destination=\\${$#}\n"
                                    ". \"$here/behaviour\"\n");
    // Without the right to execute it, the script could not be started at all.
    std::filesystem::permissions(curl, std::filesystem::perms::owner_all);
  }

  // Has to be called before the first transfer, because the script sources a file that does not
  // exist until then. A later call replaces the behaviour.
  void behave(const std::string& script) { folder_.write("behaviour", script); }

  // The arguments the stand-in got, or nothing when it never ran.
  std::optional<std::vector<std::string>> arguments() const {
    // The file is written by every run and never removed, so it shows the latest run, and its
    // absence proves that no run took place in the whole test.
    if (!std::filesystem::exists(folder_.path() / "args")) return std::nullopt;
    std::vector<std::string> arguments;
    std::string all = folder_.read("args");
    for (std::size_t start = 0; start < all.size();) {
      // Every argument ends with a NUL, so one is always found. An empty argument has its NUL at
      // `start` and is kept as an empty string.
      const std::size_t end = all.find('\0', start);
      arguments.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return arguments;
  }

  TempFolder folder_;
  // 1000 bytes a second on top of 5 seconds: small round numbers that make the expected time
  // limits easy to work out.
  static constexpr TransferPace kPace{1000, 5};
  // Must stay below folder_: members are built in the order of declaration, and this one needs the
  // folder's path.
  CurlTransport transport_{kPace, folder_.path() / "curl"};
  const std::string url_ = "http://127.0.0.1:1/file.bin";
};

TEST_F(CurlTransportTest, FetchReturnsTheBodyWithoutTheWrittenStatus) {
  // cat reads standard input to its end, so the test would hang if curl were started with an input
  // that stays open. The output ends in "123200", of which only "200" is the status.
  behave("cat; printf '{\"v\":1}\\n123200'");
  const auto body = transport_.fetch(url_);
  ASSERT_TRUE(body.has_value()) << body.error().message;
  EXPECT_EQ(*body, "{\"v\":1}\n123");
  // The expected list comes from the same builder the transport uses. This checks which builder is
  // called and with what values, not the options themselves.
  EXPECT_EQ(arguments(), without_curlrc(fetch_arguments(url_)));

  const auto limited = transport_.fetch_limited(url_, 10, 409600);
  ASSERT_TRUE(limited.has_value());
  EXPECT_EQ(arguments(), without_curlrc(fetch_limited_arguments(url_, 10, 409600)));
}

TEST_F(CurlTransportTest, ABodyPastItsLimitIsCutWhetherOrNotItHasALength) {
  // 10 bytes may come; the stand-in writes the status after the body as curl's "-w" does, or
  // none, as a curl ended early would.
  const struct {
    std::string behaviour;
    bool kept;
  } cases[] = {
      {"printf abcdefghij200", true},
      {"printf abcdefghij", true},
      {"printf abcdefghijk200", false},
      {"printf abcdefghijk", false},
      // Never ends by itself: only the launcher's own count can stop it.
      {"while :; do head -c 4096 /dev/zero; done", false},
  };
  for (const auto& c : cases) {
    behave(c.behaviour);
    const auto body = transport_.fetch_limited(url_, 10, 10);
    EXPECT_EQ(body.has_value(), c.kept) << c.behaviour;
    if (body) {
      EXPECT_EQ(*body, "abcdefghij");
    } else {
      EXPECT_EQ(body.error(), past_bound(10, false));
    }
  }
  // A plain fetch is bounded as well, by kMaxFetchBytes.
  behave("while :; do head -c 65536 /dev/zero; done");
  const auto endless = transport_.fetch(url_);
  ASSERT_FALSE(endless.has_value());
  EXPECT_EQ(endless.error(), past_bound(kMaxFetchBytes, false));
}

TEST_F(CurlTransportTest, ExitCodeZeroIsSuccessWhateverTheStatus) {
  behave("printf 'page500'");
  // The exit code alone decides. The written 500 is taken off the body and otherwise ignored.
  EXPECT_EQ(transport_.fetch(url_).value(), "page");
}

TEST_F(CurlTransportTest, FailuresCarryCodeErrorsAndStatus) {
  // The second row writes 000, so its status comes from the error text. The third writes 404 but
  // ended with a timeout, so it has none. In the last the script kills itself with signal 11,
  // which is reported as -11.
  const struct {
    std::string behaviour;
    TransferError expected;
  } cases[] = {
      {"printf 404; echo 'curl: (22) The requested URL returned error: 404' >&2; exit 22",
       {"curl 22: The requested URL returned error: 404", 404}},
      {"printf 000; printf 'x returned error: 503' >&2; exit 22",
       {"curl 22: x returned error: 503", 503}},
      {"printf 404; echo 'timed out' >&2; exit 28", {"curl 28: timed out", std::nullopt}},
      {"printf '  Could not resolve host\\n' >&2; exit 6",
       {"curl 6: Could not resolve host", std::nullopt}},
      {"kill -SEGV $$", {"curl -11: ", std::nullopt}},
  };
  for (const auto& c : cases) {
    behave(c.behaviour);
    const auto body = transport_.fetch(url_);
    ASSERT_FALSE(body.has_value()) << c.behaviour;
    EXPECT_EQ(body.error(), c.expected) << c.behaviour;
  }
}

TEST_F(CurlTransportTest, AnAddressThatIsNotHttpNeverReachesCurl) {
  behave("exit 0");
  // The first two begin with a dash, which curl would read as options rather than as an address.
  // The others are a scheme that is not allowed and an empty text.
  for (const std::string url : {"-o/tmp/owned", "--config=/etc/passwd", "file:///etc/passwd", ""}) {
    const auto fetched = transport_.fetch(url);
    ASSERT_FALSE(fetched.has_value()) << url;
    EXPECT_EQ(fetched.error(),
              (TransferError{"not an http or https address: " + url, std::nullopt}));
    EXPECT_FALSE(transport_.fetch_limited(url, 10, 10).has_value()) << url;
    EXPECT_FALSE(transport_.download(url, folder_.path() / "d", 10, nullptr).has_value()) << url;
    EXPECT_FALSE(transport_.download_range(url, 0, 10, folder_.path() / "d", nullptr).has_value())
        << url;
  }
  // Checked once at the end: a single start by any of the calls above would have left the file
  // behind.
  EXPECT_EQ(arguments(), std::nullopt);
}

TEST_F(CurlTransportTest, ACurlThatCannotStartGivesTheSystemReason) {
  // The script is there, but the interpreter it names is not, and the system reports that with the
  // same reason as a missing program.
  folder_.write("curl", "#!/nonexistent/interpreter\n");
  const auto body = transport_.fetch(url_);
  ASSERT_FALSE(body.has_value());
  EXPECT_EQ(body.error(),
            (TransferError{"cannot start curl: No such file or directory", std::nullopt}));
  const auto downloaded = transport_.download(url_, folder_.path() / "d", 10, nullptr);
  ASSERT_FALSE(downloaded.has_value());
  EXPECT_EQ(downloaded.error().message, "cannot start curl: No such file or directory");
}

TEST_F(CurlTransportTest, DownloadResumesOnlyANonEmptyDestinationWithinItsLimits) {
  behave("printf 200");
  const auto destination = folder_.path() / "file.part";
  // The time limit counts the bytes still missing: 5 s of allowance, then 1000 bytes a second.
  for (const auto& [held, resume, seconds] :
       {std::tuple<const char*, bool, std::uint32_t>{nullptr, false, 9},
        {"", false, 9},
        {"x", true, 8}}) {
    // Every successful round leaves a file behind, which would turn the next one into a different
    // case.
    std::filesystem::remove(destination);
    if (held) folder_.write("file.part", held);
    // Seconds are rounded up: 3001 missing bytes take 4, and with the allowance 9. With one byte
    // held, 3000 are missing, which take 3 and give 8. An empty file counts as nothing held.
    ASSERT_TRUE(transport_.download(url_, destination, 3001, nullptr).has_value());
    EXPECT_EQ(arguments(),
              without_curlrc(download_arguments(url_, destination, resume, 3001, seconds)))
        << resume;
  }
}

TEST_F(CurlTransportTest, AnEmptyBodyLeavesAnEmptyFile) {
  behave("printf 200");
  const auto destination = folder_.path() / "empty.part";
  ASSERT_TRUE(transport_.download(url_, destination, 0, nullptr).has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(destination));
  EXPECT_EQ(std::filesystem::file_size(destination), 0u);
}

TEST_F(CurlTransportTest, ADestinationGrowingPastItsSizeEndsTheTransferAndIsDropped) {
  // The stand-in never ends by itself: only the launcher's own check can stop it.
  behave("while :; do head -c 4096 /dev/zero >> \"$destination\"; done");
  const auto destination = folder_.path() / "flood.part";
  // Growing by 4096 bytes at a time, the file passes 10000 with the third write, at 12288.
  const auto whole = transport_.download(url_, destination, 10000, nullptr);
  ASSERT_FALSE(whole.has_value());
  EXPECT_EQ(whole.error(), past_bound(10000, false));
  EXPECT_FALSE(std::filesystem::exists(destination));

  // Starts at 1 so that the 0 expected below can only come from a report: once the file is
  // dropped, the caller is told that nothing is held any more.
  std::uint64_t last = 1;
  const auto range = transport_.download_range(url_, 100, 5100, destination,
                                               [&](std::uint64_t size) { last = size; });
  ASSERT_FALSE(range.has_value());
  EXPECT_EQ(range.error(), past_bound(5000, true));
  EXPECT_FALSE(std::filesystem::exists(destination));
  EXPECT_EQ(last, 0u);
}

TEST_F(CurlTransportTest, ARangeAnsweredWithTheWholeFileIsFlagged) {
  const auto destination = folder_.path() / "c0.part";
  // In the first case the body fits the range of 3 bytes exactly, so its size gives nothing away;
  // only the status 200 in place of 206 does. In the second curl refused the announced length, and
  // the status 200 explains why.
  for (const std::string behaviour :
       {"printf abc > \"$destination\"; printf 200",
        "printf 200; echo 'curl: (63) Maximum file size exceeded' >&2; exit 63"}) {
    behave(behaviour);
    const auto range = transport_.download_range(url_, 0, 3, destination, nullptr);
    ASSERT_FALSE(range.has_value()) << behaviour;
    EXPECT_EQ(range.error(), (TransferError{"the server sent the whole file instead of the range",
                                            std::nullopt, true}));
    EXPECT_FALSE(std::filesystem::exists(destination));
  }
  // A whole-file download is answered with 200 as it should be.
  behave("printf abc > \"$destination\"; printf 200");
  EXPECT_TRUE(transport_.download(url_, destination, 3, nullptr).has_value());
}

TEST_F(CurlTransportTest, DownloadReportsTheGrowingSizeAndTheFinalOne) {
  behave(
      "for i in 1 2 3 4; do head -c 1000 /dev/zero >> \"$destination\"; sleep 0.1; done; "
      "printf 200");
  std::vector<std::uint64_t> sizes;
  const auto downloaded = transport_.download(url_, folder_.path() / "file.part", 4000,
                                              [&](std::uint64_t size) { sizes.push_back(size); });
  ASSERT_TRUE(downloaded.has_value());
  ASSERT_GE(sizes.size(), 4u) << "about one report every 25 ms over 400 ms";
  // Equal neighbours are allowed, as two reports may fall between two writes.
  EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
  // The first report has to come while the file is still growing, not after curl has ended.
  EXPECT_LT(sizes.front(), 4000u);
  EXPECT_EQ(sizes.back(), 4000u);
}

TEST_F(CurlTransportTest, DownloadDropsThePartialFileOnlyWhenResumeIsImpossible) {
  const auto destination = folder_.path() / "file.part";
  // 33 and 36 are curl's codes for a resume that cannot work, and a part kept after them would
  // make every later attempt fail too. After a timeout (28) or a cut transfer (18) the part is
  // still a good beginning.
  for (const auto& [code, kept] : {std::pair{33, false}, {36, false}, {28, true}, {18, true}}) {
    folder_.write("file.part", "partial");
    behave("echo more >> \"$destination\"; printf 000; echo failed >&2; exit " +
           std::to_string(code));
    const auto downloaded = transport_.download(url_, destination, 100, nullptr);
    ASSERT_FALSE(downloaded.has_value());
    EXPECT_EQ(downloaded.error(),
              (TransferError{"curl " + std::to_string(code) + ": failed", std::nullopt}));
    EXPECT_EQ(std::filesystem::exists(destination), kept) << code;
  }
}

TEST_F(CurlTransportTest, DownloadRangeStartsFromNothing) {
  const auto destination = folder_.path() / "c1.part";
  folder_.write("c1.part", "stale bytes");
  // Ends with 99 if the destination still exists when curl starts, so the stale file must be
  // removed before the start, not merely overwritten. 206 is the status of a range that was
  // honoured.
  behave("[ -e \"$destination\" ] && exit 99; printf abc > \"$destination\"; printf 206");
  std::uint64_t last = 0;
  ASSERT_TRUE(
      transport_
          .download_range(url_, 0, 1048576, destination, [&](std::uint64_t size) { last = size; })
          .has_value());
  // 1048576 bytes at 1000 a second are 1048.576 s, rounded up to 1049, plus the allowance of 5.
  EXPECT_EQ(arguments(),
            without_curlrc(download_range_arguments(url_, 0, 1048576, destination, 5 + 1049)));
  EXPECT_EQ(last, 3u);

  behave("exit 33");
  const auto refused = transport_.download_range(url_, 5, 9, destination, nullptr);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message, "curl 33: ");
}

TEST_F(CurlTransportTest, ABatchRunsFromItsListAndLeavesNoListBehind) {
  const auto scratch = folder_.path() / "first.part.batch";
  // The stand-in answers only when its list names both files, in order.
  behave(
      "grep '^url = ' \"$destination\" | tr '\\n' ' ' |"
      " grep -qx 'url = \"http://h/a\" url = \"http://h/b\" ' || exit 99\n"
      "printf 'abc200de200'");
  // For a batch the last argument is the list, so $destination names it here. The script joins its
  // url lines into one and demands an exact match, which fails for a missing, extra or reordered
  // file.
  StreamRecord record(2);
  const auto batch =
      transport_.stream_batch({{"http://h/a", 3}, {"http://h/b", 2}}, scratch, record.sink());
  ASSERT_TRUE(batch) << batch.error().message;
  EXPECT_EQ(arguments(), without_curlrc(batch_arguments(scratch)));
  EXPECT_EQ(record.bodies, (std::vector<std::string>{"abc", "de"}));
  EXPECT_EQ(record.done, (std::vector<std::size_t>{0, 1}));
  EXPECT_FALSE(std::filesystem::exists(scratch));
}

TEST_F(CurlTransportTest, ABatchNamingAFileCurlCannotBeToldOfStartsNoProcess) {
  behave("exit 0");
  StreamRecord record(2);
  // The first file is fine and still not fetched: names are checked for the whole batch before
  // curl starts. The second holds an escape character, which the message gives as a hex code
  // instead of printing it.
  const auto batch = transport_.stream_batch({{url_, 1}, {url_ + std::string("b\x1b[2J", 5), 1}},
                                             folder_.path() / "a.batch", record.sink());
  ASSERT_FALSE(batch.has_value());
  EXPECT_EQ(batch.error().message, "cannot hand curl a name holding the control character 0x1B");
  EXPECT_EQ(arguments(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "a.batch"));
}

TEST_F(CurlTransportTest, AnEmptyRangeStartsNoProcess) {
  behave("exit 0");
  // The second pair runs backwards. Subtracting its unsigned ends would wrap round to a huge
  // length, so it has to be refused by comparison.
  for (const auto& [start, end] : {std::pair<std::uint64_t, std::uint64_t>{100, 100}, {101, 100}}) {
    const auto result = transport_.download_range(url_, start, end, folder_.path() / "c", nullptr);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (TransferError{"empty range", std::nullopt}));
  }
  EXPECT_EQ(arguments(), std::nullopt);
}

}  // namespace
}  // namespace quarnel
