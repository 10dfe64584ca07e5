// The real curl against quarnel-devserver on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "fakes/dev_server.h"
#include "net/curl_transport.h"
#include "net/stream_record.h"
#include "scoped_variables.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

// Seven of the files hold 2.5 of these, 2621440 bytes, so cutting at 1 and 2 MiB leaves a last
// piece of 524288 bytes that is shorter than the others.
constexpr std::uint64_t kMiB = 1048576;

// Makes repeatable bytes: the same size and seed give the same content, so a test can compare what
// arrived with what was written. Each step multiplies and adds in 32 bits, where unsigned overflow
// wraps by definition. The top byte of the state is kept because the low eight bits repeat after
// at most 256 steps: pieces taken a MiB apart would then be equal, and a transfer from the wrong
// offset would go unnoticed.
std::string pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// The failure of a transfer that brought more than `bytes` bytes.
TransferError past_bound(std::uint64_t bytes, bool range_ignored) {
  TransferError error{"the server sent more than " + std::to_string(bytes) + " bytes", std::nullopt,
                      range_ignored};
  // Set by name because the braces above fill only the message, the absent status and
  // range_ignored. Tests compare whole errors with this one, so the text must match to the letter:
  // 5000 gives "the server sent more than 5000 bytes".
  error.too_large = true;
  return error;
}

// One folder and one server serve the whole suite, while gtest builds a new fixture object, and so
// a new work_ and transport_, for each test. The server's request counts therefore carry over from
// test to test: a test that counts must compare with a number read beforehand, or use a path that
// no other test asks for.
class CurlAgainstServer : public testing::Test {
 protected:
  // Fills the map first, writes every entry to disk, and then starts the server on that folder
  // with one rule per line: a path, a behaviour and its numbers. A path without a rule is answered
  // plainly. The map stays in memory as the expected content, which also holds for files that the
  // server cuts, shortens or damages while sending.
  static void SetUpTestSuite() {
    site_ = new TempFolder();
    files_ = new std::map<std::string, std::string>();
    // All seven have the same bytes. They differ only in name, because the server picks its
    // behaviour by path.
    for (const char* name : {"big.bin", "cut.bin", "streamcut.bin", "whole.bin", "corrupt.bin",
                             "short.bin", "moved.bin"}) {
      (*files_)[name] = pattern(2 * kMiB + kMiB / 2, 7);
    }
    (*files_)["doc.json"] = "{\"release\":12}";
    (*files_)["build.txt"] = "build 2024";
    (*files_)["four-k.bin"] = pattern(5000, 3);
    for (const char* name : {"flood.bin", "trickle.bin"}) (*files_)[name] = pattern(5000, 5);
    (*files_)["empty.bin"] = "";
    // The server sees only what is on disk, so an entry added to the map after this loop would be
    // expected by tests but not served.
    for (const auto& [name, bytes] : *files_) site_->write(name, bytes);
    auto server = DevServer::start(site_->path(),
                                   "/busy status 503\n"
                                   "/cut.bin cut 100000 first 1\n"
                                   "/streamcut.bin cut 100000\n"
                                   "/whole.bin whole\n"
                                   "/corrupt.bin corrupt 1048580\n"
                                   "/short.bin short 1\n"
                                   "/slow.json stall 3000\n"
                                   "/flood.bin flood 1000000000\n"
                                   "/trickle.bin trickle 1000\n"
                                   "/moved.bin redirect\n");
    // gtest evaluates the streamed text only when the check fails, so error() is not asked of a
    // server that did start.
    ASSERT_TRUE(server.has_value()) << server.error();
    // Takes the server out of its owner, which ends with this function. From here on
    // TearDownTestSuite has to delete it.
    server_ = server->release();
  }
  static void TearDownTestSuite() {
    // The server goes first, since it serves from the folder that site_ stands for.
    delete server_;
    delete site_;
    delete files_;
  }

  // at() throws for an unknown name instead of adding an empty entry, so a mistyped name cannot
  // pass as an empty file. The reference points into the shared map and holds until the suite is
  // torn down.
  const std::string& file(const std::string& name) const { return files_->at(name); }
  std::string url(const std::string& path) const { return server_->url(path); }

  // Static, because SetUpTestSuite runs before any fixture object exists. Tests only read through
  // these pointers.
  static TempFolder* site_;
  static std::map<std::string, std::string>* files_;
  static DevServer* server_;
  // New for each test, so that a name such as c.part can be used in several tests without one
  // finding the file of another.
  TempFolder work_;
  CurlTransport transport_;
};

TempFolder* CurlAgainstServer::site_ = nullptr;
std::map<std::string, std::string>* CurlAgainstServer::files_ = nullptr;
DevServer* CurlAgainstServer::server_ = nullptr;

TEST_F(CurlAgainstServer, FetchGivesTheBodyExactly) {
  EXPECT_EQ(transport_.fetch(url("/doc.json")).value(), "{\"release\":12}");
  // The body ends in digits; only the three that curl appends are cut.
  EXPECT_EQ(transport_.fetch(url("/build.txt")).value(), "build 2024");
  // Despite its name the file holds 5000 bytes, so this body meets the limit exactly. A limit is
  // the largest size allowed, not the first one refused.
  EXPECT_EQ(transport_.fetch_limited(url("/four-k.bin"), 10, 5000).value(), file("four-k.bin"));
}

TEST_F(CurlAgainstServer, ErrorAnswersCarryTheirStatus) {
  // The third path is ".." in percent encoding: the server answers it with 404, not with a file
  // from outside its folder.
  const struct {
    std::string path;
    std::uint16_t status;
  } cases[] = {{"/no-such-file", 404}, {"/busy", 503}, {"/%2e%2e/etc/passwd", 404}};
  for (const auto& c : cases) {
    const auto body = transport_.fetch(url(c.path));
    ASSERT_FALSE(body.has_value()) << c.path;
    EXPECT_EQ(body.error().http_status, c.status) << c.path;
    // 22 is the code curl ends with when it is told to treat HTTP errors as failures. The message
    // is compared whole, so neither the body of the error page nor the written status may leak
    // into it.
    EXPECT_EQ(body.error().message,
              "curl 22: The requested URL returned error: " + std::to_string(c.status));
  }
}

TEST_F(CurlAgainstServer, LimitsEndTheTransferWithoutAStatus) {
  // Each of the two calls crosses one limit and stays within the other. Here the body has 5000
  // bytes and 4999 are allowed, which curl itself refuses with code 63. No status is reported, as
  // the server's answer was not an HTTP error.
  const auto too_big = transport_.fetch_limited(url("/four-k.bin"), 10, 4999);
  ASSERT_FALSE(too_big.has_value());
  EXPECT_TRUE(too_big.error().message.starts_with("curl 63: ")) << too_big.error().message;
  EXPECT_EQ(too_big.error().http_status, std::nullopt);
  EXPECT_TRUE(too_big.error().too_large);

  // The server stalls for longer than the one second allowed, and curl gives up with its timeout
  // code 28. This must not look like an oversized body, because too_large tells the caller
  // something about the file, not about the connection.
  const auto too_slow = transport_.fetch_limited(url("/slow.json"), 1, 1000);
  ASSERT_FALSE(too_slow.has_value());
  EXPECT_TRUE(too_slow.error().message.starts_with("curl 28: ")) << too_slow.error().message;
  EXPECT_EQ(too_slow.error().http_status, std::nullopt);
  EXPECT_FALSE(too_slow.error().too_large);
}

TEST_F(CurlAgainstServer, AFetchedBodyWithoutALengthIsCutAtItsLimit) {
  // Nearly 1 GB without a length: only the launcher's own count stops it.
  for (std::uint64_t limit : {std::uint64_t{5000}, std::uint64_t{5001}}) {
    const auto flood = transport_.fetch_limited(url("/flood.bin"), 30, limit);
    ASSERT_FALSE(flood.has_value());
    // The message names the limit, not the number of bytes that had come by then, which is why two
    // neighbouring limits give two exact texts. range_ignored stays false, since a fetch asks for
    // no range.
    EXPECT_EQ(flood.error(), past_bound(limit, false));
  }
  // The same body within the limit arrives whole.
  EXPECT_EQ(transport_.fetch_limited(url("/whole.bin"), 30, file("whole.bin").size()).value(),
            file("whole.bin"));
}

TEST_F(CurlAgainstServer, ThePlayersCurlrcNeverApplies) {
  TempFolder home;
  const auto stolen = home.path() / "stolen";
  // Headers in the body, the body sent elsewhere, a size limit below every file, a dead proxy.
  home.write(".curlrc", "include\noutput = \"" + stolen.string() +
                            "\"\nmax-filesize = 1\nproxy = http://127.0.0.1:1\n");
  const std::string folder = home.path().string();
  // curl looks for its configuration through each of these three variables, so all of them point
  // to the folder with the hostile file. They stay set until the test ends and cover every
  // transfer below.
  const ScopedVariables curlrc_found_here(
      {{"HOME", folder}, {"XDG_CONFIG_HOME", folder}, {"CURL_HOME", folder}});
  // Fetch, download and batch each build their own argument list, so each has to switch the
  // configuration file off for itself. Checking one of them would prove nothing about the others.
  EXPECT_EQ(transport_.fetch(url("/doc.json")).value(), file("doc.json"));
  ASSERT_TRUE(transport_.download(url("/four-k.bin"), work_.path() / "k.part", 5000, nullptr));
  EXPECT_EQ(work_.read("k.part"), file("four-k.bin"));
  // A batch hands curl a list in the same syntax as a .curlrc, and must still keep the player's
  // own file out. The 14 below is the length of doc.json, since a batch is told the size of each
  // file in advance.
  StreamRecord batched(1);
  ASSERT_TRUE(
      transport_.stream_batch({{url("/doc.json"), 14}}, work_.path() / "b.batch", batched.sink()));
  EXPECT_EQ(batched.bodies, std::vector<std::string>{file("doc.json")});
  // Had the file been read by any of the three transfers, its output line would have created this
  // one.
  EXPECT_FALSE(std::filesystem::exists(stolen));
}

TEST_F(CurlAgainstServer, ProxiesStillComeFromCurlsVariables) {
  // Nothing listens on port 9 here: every transfer goes to the proxy, and fails there.
  const ScopedVariables proxy({{"http_proxy", "http://127.0.0.1:9"},
                               {"ALL_PROXY", std::nullopt},
                               {"NO_PROXY", std::nullopt},
                               {"no_proxy", std::nullopt}});
  const auto through_proxy = transport_.fetch(url("/doc.json"));
  ASSERT_FALSE(through_proxy.has_value());
  // 7 is curl's code for a failed connection. The server itself is up and has the file, so a
  // transfer that ignored the proxy would have succeeded.
  EXPECT_TRUE(through_proxy.error().message.starts_with("curl 7: "))
      << through_proxy.error().message;
}

TEST_F(CurlAgainstServer, DownloadWritesTheFileAndReportsItsSize) {
  const auto destination = work_.path() / "big.part";
  // Each report overwrites the one before, so what remains is the final one. It must equal the
  // full size, however quickly the file arrived between two reports.
  std::uint64_t last = 0;
  ASSERT_TRUE(transport_
                  .download(url("/big.bin"), destination, file("big.bin").size(),
                            [&](std::uint64_t size) { last = size; })
                  .has_value());
  EXPECT_EQ(work_.read("big.part"), file("big.bin"));
  EXPECT_EQ(last, file("big.bin").size());
}

TEST_F(CurlAgainstServer, DownloadResumesANonEmptyDestination) {
  // A changed first byte survives only if the beginning is not fetched again.
  std::string beginning = file("big.bin").substr(0, kMiB);
  // The complement of a byte differs from it whatever its value, so the mark cannot match the
  // served file by chance.
  beginning[0] = static_cast<char>(~beginning[0]);
  work_.write("big.part", beginning);
  ASSERT_TRUE(transport_.download(url("/big.bin"), work_.path() / "big.part",
                                  file("big.bin").size(), nullptr));
  // The first MiB is the local one, mark included, and the rest comes from the server. Download
  // trusts the bytes it finds; comparing them with the server's is not its job.
  EXPECT_EQ(work_.read("big.part"), beginning + file("big.bin").substr(kMiB));
}

TEST_F(CurlAgainstServer, ACutConnectionKeepsThePartForTheNextAttempt) {
  const auto destination = work_.path() / "cut.part";
  const auto first =
      transport_.download(url("/cut.bin"), destination, file("cut.bin").size(), nullptr);
  ASSERT_FALSE(first.has_value());
  // 18 is curl's code for a transfer that ended before its announced length.
  EXPECT_TRUE(first.error().message.starts_with("curl 18: ")) << first.error().message;
  EXPECT_EQ(work_.read("cut.part"), file("cut.bin").substr(0, 100000));

  // The rule for cut.bin applies to the first request only. This call finds 100000 bytes at the
  // same destination and asks for the remaining 2521440. A part that had been removed or written
  // at the wrong offset would show in the comparison below.
  ASSERT_TRUE(transport_.download(url("/cut.bin"), destination, file("cut.bin").size(), nullptr)
                  .has_value());
  EXPECT_EQ(work_.read("cut.part"), file("cut.bin"));
}

TEST_F(CurlAgainstServer, AServerThatCannotResumeLeavesNoPartialFile) {
  const auto destination = work_.path() / "whole.part";
  work_.write("whole.part", file("whole.bin").substr(0, 1000));
  const auto resumed =
      transport_.download(url("/whole.bin"), destination, file("whole.bin").size(), nullptr);
  ASSERT_FALSE(resumed.has_value());
  // 33 is curl's code for a server that does not honour the range needed to resume.
  EXPECT_TRUE(resumed.error().message.starts_with("curl 33: ")) << resumed.error().message;
  EXPECT_EQ(resumed.error().http_status, std::nullopt);
  // The partial file has to go. If it stayed, the next call would find a non-empty destination,
  // try to resume again and fail in the same way for ever.
  EXPECT_FALSE(std::filesystem::exists(destination));

  // With no file in the way, the same call now starts at zero and asks for no range, which this
  // server can answer.
  ASSERT_TRUE(transport_.download(url("/whole.bin"), destination, file("whole.bin").size(), nullptr)
                  .has_value());
  EXPECT_EQ(work_.read("whole.part"), file("whole.bin"));
}

TEST_F(CurlAgainstServer, DownloadRangeWritesExactlyThePiece) {
  const std::uint64_t size = file("big.bin").size();
  // Ranges are half open: start is included, end is not. The pieces cover the first, a middle and
  // the shorter last one, and then a single byte at the very end, where an error of one in the
  // range header would show.
  const struct {
    std::uint64_t start, end;
  } pieces[] = {{0, kMiB}, {kMiB, 2 * kMiB}, {2 * kMiB, size}, {size - 1, size}};
  for (const auto& piece : pieces) {
    // A range has no resume: what the destination held before must be replaced, not continued.
    // Left in place, these five bytes would shift or shorten the piece.
    work_.write("c.part", "stale");
    std::uint64_t last = 0;
    ASSERT_TRUE(transport_
                    .download_range(url("/big.bin"), piece.start, piece.end,
                                    work_.path() / "c.part", [&](std::uint64_t n) { last = n; })
                    .has_value());
    EXPECT_EQ(work_.read("c.part"), file("big.bin").substr(piece.start, piece.end - piece.start));
    // Reports count from the start of the piece, not from the start of the file, so the piece at 2
    // MiB ends with 524288.
    EXPECT_EQ(last, piece.end - piece.start);
  }
}

TEST_F(CurlAgainstServer, PiecesDownloadInParallel) {
  const std::string& whole = file("big.bin");
  const std::uint64_t size = whole.size();
  constexpr std::uint64_t kPiece = 700000;
  // Division rounded up: 2621440 bytes in pieces of 700000 make 4, the last one holding 521440.
  // The min below trims that last piece to the end of the file.
  const std::size_t count = static_cast<std::size_t>((size + kPiece - 1) / kPiece);
  // Given its full length before the first thread starts. Each thread writes only its own element,
  // so no lock is needed, but the vector must not grow while they run.
  std::vector<Result<void, TransferError>> results(count);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < count; ++i) {
    // i is copied because the loop changes it while the threads run; the rest is shared. All
    // threads call the same transport_, so download_range must allow several calls at once on one
    // object.
    threads.emplace_back([&, i] {
      results[i] =
          transport_.download_range(url("/big.bin"), i * kPiece, std::min(size, (i + 1) * kPiece),
                                    work_.path() / ("c" + std::to_string(i)), nullptr);
    });
  }
  // Joined before any assertion: a failing ASSERT returns from the test, and destroying a thread
  // that is still joinable would end the whole program. The join also makes the results visible
  // here.
  for (auto& thread : threads) thread.join();
  std::string assembled;
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_TRUE(results[i].has_value()) << results[i].error().message;
    assembled += work_.read("c" + std::to_string(i));
  }
  EXPECT_EQ(assembled, whole);
}

// What a stream of ranges or files delivered: each one's bytes, the ones done, and the result.
struct Streamed : StreamRecord {
  using StreamRecord::StreamRecord;
  // Filled by stream once the transfer is over. It is kept beside the bodies because a failed
  // stream may still have delivered complete ranges.
  Result<void, TransferError> result = {};
};

// The record gets one slot per range before the transfer begins, because the sink files the bytes
// under the index of their range. Takes a Transport, so it works through the interface and not
// just with curl.
Streamed stream(Transport& transport, const std::string& url,
                const std::vector<ByteRange>& ranges) {
  Streamed streamed(ranges.size());
  streamed.result = transport.stream_ranges(url, ranges, streamed.sink());
  return streamed;
}

TEST_F(CurlAgainstServer, RangesStreamOneAfterAnotherInOneTransfer) {
  const std::string& whole = file("big.bin");
  const std::uint64_t size = whole.size();
  // Deliberately not in file order: ranges must be delivered in the order given, and each under
  // its own index, not sorted by offset. They may also overlap, as the last byte is asked for
  // twice.
  const std::vector<ByteRange> ranges = {
      {0, kMiB}, {2 * kMiB, size}, {kMiB, 2 * kMiB}, {size - 1, size}};
  const std::uint64_t before = server_->requests("/big.bin").value();
  const Streamed streamed = stream(transport_, url("/big.bin"), ranges);
  ASSERT_TRUE(streamed.result) << streamed.result.error().message;
  EXPECT_EQ(streamed.done, (std::vector<std::size_t>{0, 1, 2, 3}));
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_EQ(streamed.bodies[i], whole.substr(ranges[i].start, ranges[i].end - ranges[i].start))
        << i;
  }
  // One request per range, four here. A single request for all ranges at once would give a smaller
  // number, and a silent retry a larger one.
  EXPECT_EQ(server_->requests("/big.bin").value(), before + ranges.size());
}

TEST_F(CurlAgainstServer, AStreamOfRangesEndsAtAnAnswerCutRefusedOrWhole) {
  const std::uint64_t size = file("short.bin").size();
  // `done` lists the ranges completed before the stream ended. In the short.bin case the first
  // range arrives, the second starts exactly where the server's copy ends and is refused, and the
  // third is never asked for, so it holds only 0. Messages name the last byte included: the range
  // {1000, 2000} reads "bytes 1000-1999".
  const struct {
    const char* path;
    std::vector<ByteRange> ranges;
    std::vector<std::size_t> done;
    std::string error;
    bool range_ignored;
  } cases[] = {
      {"/streamcut.bin", {{0, kMiB}, {kMiB, 2 * kMiB}}, {}, "curl 18: ", false},
      // The server's copy is one byte short: its last byte is refused, and nothing follows.
      {"/short.bin", {{0, kMiB}, {size - 1, size}, {kMiB, 2 * kMiB}}, {0}, "curl 22: ", false},
      // The whole file without a length: more than the first range holds, which one bad answer
      // may look like too, so the stream alone does not conclude that ranges are ignored.
      {"/whole.bin", {{1000, 2000}, {3000, 4000}}, {}, "the answer to bytes 1000-1999", false},
      {"/flood.bin", {{0, 2000}, {2000, 5000}}, {}, "the answer to bytes 0-1999", false},
  };
  for (const auto& c : cases) {
    const Streamed streamed = stream(transport_, url(c.path), c.ranges);
    ASSERT_FALSE(streamed.result) << c.path;
    EXPECT_TRUE(streamed.result.error().message.starts_with(c.error))
        << c.path << ": " << streamed.result.error().message;
    EXPECT_EQ(streamed.result.error().range_ignored, c.range_ignored) << c.path;
    EXPECT_EQ(streamed.done, c.done) << c.path;
    const std::string& content = file(std::string(c.path).substr(1));
    for (std::size_t i = 0; i < c.ranges.size(); ++i) {
      const ByteRange& range = c.ranges[i];
      // Never more than the range holds, and what came is what the server sent for it.
      EXPECT_LE(streamed.bodies[i].size(), range.end - range.start) << c.path << " " << i;
      // Only a finished range can be compared in full. An unfinished one may hold anything from
      // nothing up to its bound, depending on when the transfer ended.
      if (std::find(c.done.begin(), c.done.end(), i) != c.done.end()) {
        EXPECT_EQ(streamed.bodies[i], content.substr(range.start, range.end - range.start));
      }
    }
  }
}

TEST_F(CurlAgainstServer, AWholeFileStreamsFromItsOffsetAndNeverPastItsSize) {
  // `size` is the size of the whole file, not the number of bytes to come. Starting at kMiB + 3,
  // the second case receives 2621440 - 1048579 = 1572861 bytes.
  const struct {
    const char* path;
    std::uint64_t offset;
    std::uint64_t size;
    std::string error;  // empty for success
  } cases[] = {
      {"/big.bin", 0, file("big.bin").size(), ""},
      {"/big.bin", kMiB + 3, file("big.bin").size(), ""},
      {"/empty.bin", 0, 0, ""},
      {"/flood.bin", 0, 5000, "the server sent more than 5000 bytes"},
      // It cannot resume: the caller is to start from nothing.
      {"/whole.bin", 1000, file("whole.bin").size(), "curl 33: "},
  };
  for (const auto& c : cases) {
    std::string received;
    const auto result = transport_.stream_file(
        url(c.path), c.offset, c.size, [&](std::string_view bytes) { received.append(bytes); });
    EXPECT_LE(received.size(), c.size - c.offset) << c.path;
    if (c.error.empty()) {
      ASSERT_TRUE(result) << c.path << ": " << result.error().message;
      EXPECT_EQ(received, file(std::string(c.path).substr(1)).substr(c.offset)) << c.path;
    } else {
      ASSERT_FALSE(result) << c.path;
      EXPECT_TRUE(result.error().message.starts_with(c.error)) << result.error().message;
      // Both failing cases set the flag, even the flood that was read from offset 0. In download
      // and fetch_limited the same flood leaves it false.
      EXPECT_TRUE(result.error().range_ignored) << c.path;
    }
  }
}

TEST_F(CurlAgainstServer, ARangePastTheEndIsRefusedWithItsStatus) {
  const std::uint64_t size = file("short.bin").size();
  // The server's copy is one byte short, so the last byte cannot be had.
  const auto result = transport_.download_range(url("/short.bin"), size - 1, size,
                                                work_.path() / "c.part", nullptr);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().http_status, 416);
  // The same file with its true size on the server comes through, so the refusal above was about
  // the missing byte alone.
  ASSERT_TRUE(transport_.download(url("/short.bin"), work_.path() / "s.part", size - 1, nullptr));
  EXPECT_EQ(work_.read("s.part"), file("short.bin").substr(0, size - 1));
}

TEST_F(CurlAgainstServer, ACorruptByteArrivesAsSent) {
  ASSERT_TRUE(transport_.download_range(url("/corrupt.bin"), kMiB, 2 * kMiB,
                                        work_.path() / "c.part", nullptr));
  std::string expected = file("corrupt.bin").substr(kMiB, kMiB);
  // The rule damages offset 1048580, which is index 4 of the piece that starts at 1048576. The
  // transport reports success, so a caller that needs the right content has to check it.
  expected[4] = static_cast<char>(~expected[4]);
  EXPECT_EQ(work_.read("c.part"), expected);
}

TEST_F(CurlAgainstServer, AnEmptyFileArrivesAsAnEmptyFile) {
  // An expected size of 0 means an empty file, not an unknown size. The file must exist
  // afterwards, or the caller could not tell it from a download that never happened.
  ASSERT_TRUE(transport_.download(url("/empty.bin"), work_.path() / "e.part", 0, nullptr));
  EXPECT_TRUE(std::filesystem::is_regular_file(work_.path() / "e.part"));
  EXPECT_EQ(work_.read("e.part"), "");
}

TEST_F(CurlAgainstServer, NoDownloadGrowsPastItsExpectedSize) {
  // A file announced larger than expected is refused by curl before a byte is written.
  const auto announced =
      transport_.download(url("/big.bin"), work_.path() / "a.part", kMiB, nullptr);
  ASSERT_FALSE(announced.has_value());
  EXPECT_EQ(announced.error().message, "curl 63: Maximum file size exceeded");
  EXPECT_FALSE(std::filesystem::exists(work_.path() / "a.part"));

  // A body without a length is stopped by the launcher's own watch of the file.
  const auto flood = transport_.download(url("/flood.bin"), work_.path() / "f.part", 5000, nullptr);
  ASSERT_FALSE(flood.has_value());
  // Not flagged as an ignored range, since a whole file was asked for. The oversized file is
  // dropped: its bytes already exceed the goal, so nothing could be resumed from it.
  EXPECT_EQ(flood.error(), past_bound(5000, false));
  EXPECT_FALSE(std::filesystem::exists(work_.path() / "f.part"));
}

TEST_F(CurlAgainstServer, ARangeAnsweredWithTheWholeFileIsFlagged) {
  // A server that ignores ranges announces no length here, so the watch ends the transfer.
  for (const std::string path : {"/whole.bin", "/flood.bin"}) {
    const auto range =
        transport_.download_range(url(path), 1000, 2000, work_.path() / "c.part", nullptr);
    ASSERT_FALSE(range.has_value()) << path;
    // Here the flag is set, while stream_ranges leaves it false for the same two paths. A caller
    // that moves from one method to the other cannot treat the flag alike.
    EXPECT_TRUE(range.error().range_ignored) << path << ": " << range.error().message;
    EXPECT_FALSE(std::filesystem::exists(work_.path() / "c.part"));
  }
}

TEST_F(CurlAgainstServer, ATrickleEndsAtTheTimeLimit) {
  // 5000 bytes at 1000 bytes a second need 5 s; the pace allows 1 s plus 1 s for the bytes.
  CurlTransport impatient{TransferPace{5000, 1}};
  const auto started = std::chrono::steady_clock::now();
  const auto slow = impatient.download(url("/trickle.bin"), work_.path() / "t.part", 5000, nullptr);
  ASSERT_FALSE(slow.has_value());
  EXPECT_TRUE(slow.error().message.starts_with("curl 28: Operation timed out"))
      << slow.error().message;
  // Four seconds lie between the limit of 2 s and the 5 s that the whole body needs: staying below
  // shows that the limit ended the transfer, with room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  // What arrived is kept, so the next attempt resumes it.
  const auto kept = std::filesystem::file_size(work_.path() / "t.part");
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 5000u);
}

// The error of a failed transfer; nothing when it succeeded.
template <class T>
std::optional<TransferError> failure_of(const Result<T, TransferError>& result) {
  // Brings results of different value types, text from fetch and nothing from the others, to one
  // type that a table can hold. error() is read only on failure.
  return result ? std::nullopt : std::optional(result.error());
}

// A redirect to plain http is refused by every kind of transfer, and marked so: no retry can
// follow it. Each transfer asked once and followed nothing.
TEST_F(CurlAgainstServer, ARedirectAwayFromHttpsIsNeverFollowed) {
  const std::string address = url("/moved.bin");
  const std::uint64_t size = file("moved.bin").size();
  const std::uint64_t before = server_->requests("/moved.bin").value();
  std::string received;
  const auto keep = [&](std::string_view bytes) { received.append(bytes); };
  // The transfers run while the table is built, one after the other in the order of its rows, so
  // `before` has to be read above it.
  const struct {
    const char* transfer;
    std::optional<TransferError> error;
  } cases[] = {
      {"fetch", failure_of(transport_.fetch(address))},
      {"stream_file", failure_of(transport_.stream_file(address, 0, size, keep))},
      {"stream_range", failure_of(transport_.stream_range(address, 0, kMiB, keep))},
      {"stream_ranges", failure_of(stream(transport_, address, {{0, kMiB}, {kMiB, size}}).result)},
      {"download", failure_of(transport_.download(address, work_.path() / "moved", size, nullptr))},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.error) << c.transfer;
    EXPECT_TRUE(c.error->insecure_redirect) << c.transfer;
    // 1 is curl's code for a protocol it may not use. The status of the redirect is not passed on,
    // so the caller has to look at insecure_redirect.
    EXPECT_TRUE(c.error->message.starts_with("curl 1: ")) << c.error->message;
    EXPECT_EQ(c.error->http_status, std::nullopt) << c.transfer;
  }
  EXPECT_EQ(received, "");
  // One request per row, five in all. stream_ranges has two ranges to ask for and still counts
  // once, because it stops at the first bad answer.
  EXPECT_EQ(server_->requests("/moved.bin").value(), before + std::size(cases));
}

TEST_F(CurlAgainstServer, RefusedRequestsReachNoServer) {
  const std::string address = "ftp://127.0.0.1:" + std::to_string(server_->port()) + "/doc.txt";
  EXPECT_FALSE(transport_.fetch(address).has_value());
  // Start and end are equal, so the range is empty and is refused before any request is made.
  EXPECT_FALSE(transport_.download_range(url("/doc.txt"), 10, 10, work_.path() / "c", nullptr));
  // An absolute zero is possible only because no other test in this suite asks for /doc.txt.
  EXPECT_EQ(server_->requests("/doc.txt").value(), 0u);
  // The counter does count: the one fetch below is seen.
  EXPECT_FALSE(transport_.fetch(url("/doc.txt")).has_value());
  // The file does not exist, so the fetch fails, yet the request is counted. Without this line a
  // counter that never moved would pass the check above.
  EXPECT_EQ(server_->requests("/doc.txt").value(), 1u);
}

TEST_F(CurlAgainstServer, ABatchStreamsEachFileWithinItsSizeAndEndsAtTheFirstBadAnswer) {
  const struct {
    const char* name;
    std::vector<std::string> paths;
    std::vector<std::size_t> done;
    std::string error;  // empty for success
    std::optional<std::uint16_t> http_status;
    bool range_ignored;
  } cases[] = {
      // Damaged on the way: it arrives as sent, for the caller's hash to refuse.
      {"every file answered",
       {"/doc.json", "/four-k.bin", "/corrupt.bin"},
       {0, 1, 2},
       "",
       {},
       false},
      // Nearly 1 GB without a length: cut at the file's size, and curl ended there.
      {"a flood",
       {"/doc.json", "/flood.bin", "/four-k.bin"},
       {0},
       "the answer did not end after 5000 bytes",
       {},
       true},
      {"a missing file",
       {"/doc.json", "/missing.bin", "/four-k.bin"},
       {0},
       "curl 22: ",
       404,
       false},
  };
  for (const auto& c : cases) {
    std::vector<BatchFile> files;
    for (const std::string& path : c.paths) {
      const std::string name = path.substr(1);
      // missing.bin is not in the map, and file() would throw for it, so it gets a made-up size of
      // 100.
      files.push_back({url(path), files_->contains(name) ? file(name).size() : 100});
    }
    StreamRecord record(files.size());
    // /four-k.bin is the probe: it is second in the batch that succeeds and last, behind the bad
    // answer, in the two that fail. Its count therefore rises by 1 or by 0.
    const auto before = server_->requests("/four-k.bin").value();
    const auto result = transport_.stream_batch(files, work_.path() / "list.batch", record.sink());
    const std::vector<std::string>& bodies = record.bodies;
    EXPECT_EQ(record.done, c.done) << c.name;
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_LE(bodies[i].size(), files[i].size) << c.name << " " << i;
      const std::string name = c.paths[i].substr(1);
      if (std::find(c.done.begin(), c.done.end(), i) == c.done.end()) continue;
      if (name == "corrupt.bin") {
        // Same length but different bytes: the batch checks sizes, not content, and still lists
        // the file as done.
        EXPECT_EQ(bodies[i].size(), files[i].size);
        EXPECT_NE(bodies[i], file(name));
      } else {
        EXPECT_EQ(bodies[i], file(name)) << c.name << " " << i;
      }
    }
    // Nothing after the first bad answer is asked for.
    EXPECT_EQ(server_->requests("/four-k.bin").value(), before + (c.error.empty() ? 1 : 0))
        << c.name;
    // The list handed to curl must be gone after success and failure alike.
    EXPECT_FALSE(std::filesystem::exists(work_.path() / "list.batch")) << c.name;
    if (c.error.empty()) {
      EXPECT_TRUE(result) << c.name << ": " << result.error().message;
      continue;
    }
    ASSERT_FALSE(result) << c.name;
    EXPECT_TRUE(result.error().message.starts_with(c.error)) << result.error().message;
    EXPECT_EQ(result.error().http_status, c.http_status) << c.name;
    // A flood sets the flag in a batch, a missing file does not and brings its status instead.
    EXPECT_EQ(result.error().range_ignored, c.range_ignored) << c.name;
  }
}

}  // namespace
}  // namespace quarnel
