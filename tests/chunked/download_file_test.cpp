/*
 * Runs download_file against a fake transport and a temporary game folder, and checks the bytes
 * left in the stage, the requests made and the errors or progress reported. A download test sets
 * up its starting state through Fixture (served content, stage leftovers, an installed copy),
 * calls download, then reads back the folder and the transport's call list. In the stage, a
 * finished file is named by its SHA-256, data still being gathered sits beside it with the suffix
 * .part, and verified pieces have entries c0, c1 and so on in a .chunks folder. The address and
 * retry pause calculations are tested separately, without a fixture.
 */
#include "chunked/download_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "chunked/stage_paths.h"
#include "fakes/fake_transport.h"
#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

constexpr std::uint64_t kMiB = 1 << 20;
const std::string kManifest = "http://127.0.0.1:1/updates/live/manifest.json?x=1";

// The values repeat every 251 bytes, and 1 MiB is not a multiple of 251 (the remainder is 149), so
// the 1 MiB pieces in these tests start at different points of the cycle and differ from each
// other. A piece written at the wrong offset therefore changes the content. Another seed shifts
// each byte: seeds 7 and 9 give the same length with no position equal.
std::string pattern(std::size_t size, unsigned seed = 7) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed) % 251);
  return bytes;
}

// The entry has no piece size and no piece hashes, which makes download_file fetch it as a single
// stream. Its hash and size come from the content given here, so a test can serve other bytes and
// have them rejected.
FileEntry whole_entry(const std::string& path, const std::string& content) {
  return {path, sha256_hex(content), std::nullopt, {}, content.size()};
}

// The piece hashes are in file order, and the last one may cover fewer bytes because substr stops
// at the end: 2.5 MiB in pieces of 1 MiB gives three hashes, the last over 512 KiB. The chunk must
// be above zero or the loop never advances.
FileEntry pieced_entry(const std::string& path, const std::string& content, std::uint64_t chunk) {
  FileEntry entry = whole_entry(path, content);
  entry.chunk = chunk;
  for (std::uint64_t start = 0; start < content.size(); start += chunk) {
    entry.chunks.push_back(sha256_hex(content.substr(start, chunk)));
  }
  return entry;
}

// Holds what lasts between two download calls: the folder, the transport with its call list, and
// the messages. A second call on the same fixture therefore behaves like a later run over the same
// stage.
struct Fixture {
  TempFolder folder;
  FakeTransport transport;
  std::vector<UpdateProgress> messages;
  // The first number counts the retries after the first try, so a lasting failure makes 6
  // attempts. The last is the number of workers; tests that depend on the order of requests set it
  // to 1.
  DownloadOptions options{5, 1, 4};
  std::filesystem::path installed;
  std::vector<std::string> installed_pieces;

  // The bytes done before this file are added to both the starting count and the total: 500 before
  // a file of 3000 bytes must end in a report of 3500 of 3500. The context is built anew for each
  // call, so changes a test makes to options, installed or installed_pieces take effect on the
  // next call.
  Result<void, UpdateError> download(const FileEntry& entry, std::uint64_t done_before = 0) {
    DownloadContext context{transport,
                            options,
                            kManifest,
                            DataFolder(folder.path()),
                            done_before,
                            done_before + entry.size,
                            [this](const UpdateProgress& m) { messages.push_back(m); }};
    context.installed = installed;
    context.installed_pieces = installed_pieces;
    return download_file(context, entry);
  }
  std::filesystem::path stage() const { return DataFolder(folder.path()).stage(); }
  // The address comes from the hash in the entry while the content is given separately, which lets
  // a test put damaged or shortened bytes at the address of the right file.
  void serve(const FileEntry& entry, const std::string& content) {
    transport.serve(file_address(kManifest, entry.sha256), content);
  }
  // Workers may ask in any order, so the ranges are sorted before they are compared. Repeats are
  // kept: a piece that needed three attempts appears three times. The end is exclusive, as in {0,
  // kMiB} for the first piece.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges() const {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> asked;
    for (const auto& call : transport.calls()) {
      if (call.operation == "stream_range") asked.emplace_back(call.start, call.end);
    }
    std::sort(asked.begin(), asked.end());
    return asked;
  }
};

TEST(FileAddress, BesideTheManifestUnderNative) {
  // The query and the fragment are cut off first, then the last path segment gives way to native,
  // the first two characters of the hash and the whole hash.
  EXPECT_EQ(file_address("https://h/updates/live/manifest.json?t=1#a", "abcdef"),
            "https://h/updates/live/native/ab/abcdef");
  // With no slash there is no segment to take off, so the name itself stays as the base.
  EXPECT_EQ(file_address("manifest.json", "abcdef"), "manifest.json/native/ab/abcdef");
}

// The pause is the base times 2 to the power of attempt - 1, with at most six doublings: attempt 7
// gives 500 * 64 = 32000, and attempt 8 gives the same.
TEST(RetryPause, DoublesUpToSixTimesWithoutOverflow) {
  const std::uint64_t expected[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 32000};
  for (std::uint32_t attempt = 1; attempt <= 8; ++attempt) {
    EXPECT_EQ(retry_pause_ms(500, attempt), expected[attempt - 1]) << attempt;
  }
  // Attempt 3 would multiply by 4 and pass the 64-bit range. The result stops at the largest
  // value, since a wrapped product could turn a long pause into a very short one.
  EXPECT_EQ(retry_pause_ms(UINT64_MAX / 2, 3), UINT64_MAX);
}

TEST(WholeDownload, VerifiesAndReportsTheRunBytes) {
  Fixture f;
  const std::string content = pattern(3000);
  const FileEntry entry = whole_entry("data.pak", content);
  f.serve(entry, content);
  ASSERT_TRUE(f.download(entry, 500));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content);
  // The .part name must be gone once the file is verified, or a later run would find both a
  // finished file and a leftover.
  EXPECT_FALSE(std::filesystem::exists(f.stage() / (entry.sha256 + ".part")));
  ASSERT_FALSE(f.messages.empty());
  EXPECT_EQ(f.messages.back(), UpdateProgress(progress::BytesDone{3500, 3500}));

  // Verified in an earlier run: no transfer at all.
  FakeTransport& transport = f.transport;
  const std::size_t before = transport.calls().size();
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(transport.calls().size(), before);
}

TEST(WholeDownload, CompletePartIsHashedNotFetchedAndOversizedPartIsDropped) {
  Fixture f;
  const std::string content = pattern(2048);
  const FileEntry entry = whole_entry("a.bin", content);
  // The leftover already has the full 2048 bytes, so a hash settles it. Nothing is served in this
  // fixture, and no stream_file call may be made.
  f.folder.write(".quarnel_launcher/stage/" + entry.sha256 + ".part", content);
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.transport.count("stream_file"), 0u);

  Fixture big;
  big.serve(entry, content);
  // These 2053 bytes are more than the listed 2048, so they cannot be a beginning to resume from.
  // The result must be the served content, without the five extra bytes.
  big.folder.write(".quarnel_launcher/stage/" + entry.sha256 + ".part", content + "extra");
  ASSERT_TRUE(big.download(entry));
  EXPECT_EQ(big.folder.read(".quarnel_launcher/stage/" + entry.sha256), content);
}

TEST(WholeDownload, ResumesAPartialFile) {
  Fixture f;
  const std::string content = pattern(5000);
  const FileEntry entry = whole_entry("a.bin", content);
  f.serve(entry, content);
  // The first 1200 of 5000 bytes are in place. If a full answer were appended to them, the file
  // would have 6200 bytes, so comparing the finished file also checks the join.
  f.folder.write(".quarnel_launcher/stage/" + entry.sha256 + ".part", content.substr(0, 1200));
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content);
}

TEST(WholeDownload, FailuresAfterSixAttempts) {
  const std::string content = pattern(1000);
  const FileEntry entry = whole_entry("a.bin", content);

  Fixture network;
  // A transport error that outlasts the retries is passed on with its own message, under the path
  // from the entry.
  network.transport.fail_with(file_address(kManifest, entry.sha256), {"curl 7: refused", {}});
  const auto refused = network.download(entry);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), UpdateError::download("a.bin", "curl 7: refused"));
  EXPECT_EQ(network.transport.count("stream_file"), 6u);

  Fixture corrupt;
  // Seed 9 gives the right length with different bytes, so the size check passes and the hash
  // decides. Six requests also show that a full-sized but wrong .part is not kept: if it were, the
  // next attempt would have nothing to fetch.
  corrupt.serve(entry, pattern(1000, 9));
  const auto damaged = corrupt.download(entry);
  ASSERT_FALSE(damaged);
  EXPECT_EQ(damaged.error(), UpdateError::corrupt("a.bin"));
  EXPECT_EQ(corrupt.transport.count("stream_file"), 6u);

  Fixture short_copy;
  // One byte is missing, and the error names the sizes instead of calling the file corrupt. A
  // short transfer is thus told apart from one of full length with a wrong hash.
  short_copy.serve(entry, content.substr(0, 999));
  const auto truncated = short_copy.download(entry);
  ASSERT_FALSE(truncated);
  EXPECT_EQ(truncated.error(), UpdateError::download("a.bin", "999 of 1000 bytes"));
}

// A server that redirects to plain http would do so again: the first refusal is final, whole
// or in pieces.
TEST(Download, ARedirectAwayFromHttpsIsNotTriedAgain) {
  TransferError redirected{"curl 1: Protocol \"http\" not supported", std::nullopt};
  // This flag makes the error final. The refused connection in the test above does not set it and
  // is tried six times.
  redirected.insecure_redirect = true;
  const UpdateError expected = UpdateError::download("big.pak", redirected.message)
                                   .because(UpdateError::Cause::insecure_redirect);
  const std::string content = pattern(3 * kMiB);

  Fixture whole;
  const FileEntry unsplit = whole_entry("big.pak", content);
  whole.transport.fail_with(file_address(kManifest, unsplit.sha256), redirected);
  const auto whole_result = whole.download(unsplit);
  ASSERT_FALSE(whole_result);
  EXPECT_EQ(whole_result.error(), expected);
  EXPECT_EQ(whole.transport.count("stream_file"), 1u);

  Fixture pieces;
  // With several workers, other ranges could already be under way when the first is refused. One
  // worker makes the expected count exactly 1.
  pieces.options.workers = 1;
  const FileEntry split = pieced_entry("big.pak", content, kMiB);
  // Served whole, so that falling back to the whole file would succeed.
  pieces.serve(split, content);
  pieces.transport.fail_ranges_with(redirected);
  const auto pieces_result = pieces.download(split);
  ASSERT_FALSE(pieces_result);
  EXPECT_EQ(pieces_result.error(), expected);
  EXPECT_EQ(pieces.transport.count("stream_range"), 1u);
  EXPECT_EQ(pieces.transport.count("stream_file"), 0u);
}

// A missing .part and a finished empty file both amount to zero bytes, so a check for bytes still
// to fetch could skip the request. The test requires one request with an expected size of 0, and a
// real file in the stage.
TEST(WholeDownload, AnEmptyFileIsFetchedAndVerifiedLikeAnyOther) {
  Fixture f;
  const FileEntry entry = whole_entry("empty.cfg", "");
  f.serve(entry, "");
  ASSERT_TRUE(f.download(entry));
  EXPECT_TRUE(std::filesystem::is_regular_file(f.stage() / entry.sha256));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), "");
  ASSERT_EQ(f.transport.count("stream_file"), 1u);
  EXPECT_EQ(f.transport.calls().back().expected_size, 0u);
}

TEST(PieceDownload, RangesCoverTheFileAndTheLastEndsAtItsEnd) {
  Fixture f;
  const std::string content = pattern(2 * kMiB + kMiB / 2);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  f.serve(entry, content);
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.ranges(), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                            {0, kMiB}, {kMiB, 2 * kMiB}, {2 * kMiB, content.size()}}));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content);
  EXPECT_FALSE(std::filesystem::exists(f.stage() / (entry.sha256 + ".chunks")));
  EXPECT_EQ(f.messages.back(), UpdateProgress(progress::BytesDone{content.size(), content.size()}));
}

TEST(PieceDownload, VerifiedPiecesFromAnEarlierRunAreKept) {
  Fixture f;
  const std::string content = pattern(5 * kMiB);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  f.serve(entry, content);
  // Here the c entries hold the bytes of the piece itself and there is no .part. Later tests store
  // the hash of the piece in the entry and its bytes in .part. Both layouts must be resumed.
  f.folder.write(".quarnel_launcher/stage/" + entry.sha256 + ".chunks/c0", content.substr(0, kMiB));
  f.folder.write(".quarnel_launcher/stage/" + entry.sha256 + ".chunks/c2",
                 content.substr(2 * kMiB, kMiB));
  // An entry of the right name is not enough. These seven bytes do not match the fourth hash, so
  // the range from 3 MiB to 4 MiB is fetched again along with pieces 1 and 4.
  f.folder.write(".quarnel_launcher/stage/" + entry.sha256 + ".chunks/c3", "damaged");
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.ranges(), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                            {kMiB, 2 * kMiB}, {3 * kMiB, 4 * kMiB}, {4 * kMiB, 5 * kMiB}}));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content);
}

TEST(PieceDownload, SalvagesRangesOfAnOldWholeDownload) {
  Fixture f;
  const std::string content = pattern(3 * kMiB);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  f.serve(entry, content);
  // This .part has no .chunks folder beside it, so its ranges are checked against the piece
  // hashes. Piece 0 matches, piece 1 has a flipped bit, and piece 2 lies past the 2 MiB end, which
  // leaves two ranges to fetch.
  std::string old = content.substr(0, 2 * kMiB);
  old[kMiB + 5] ^= 1;  // the second piece of the old download is damaged
  f.folder.write(".quarnel_launcher/stage/" + entry.sha256 + ".part", old);
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.ranges(), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                            {kMiB, 2 * kMiB}, {2 * kMiB, 3 * kMiB}}));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content);
}

TEST(PieceDownload, AShortPieceFailsWithItsSizeAfterSixAttempts) {
  Fixture f;
  // One worker takes the pieces in order, so the first is verified before the second runs out of
  // attempts. The check for c0 below depends on that.
  f.options.workers = 1;
  const std::string content = pattern(5 * kMiB);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  f.serve(entry, content);
  f.transport.set_tamper([](const FakeTransport::Call& call, std::string bytes) {
    // Each answer for the second piece loses its last byte, giving 1048575 of 1048576. The error
    // counts pieces from 1, so the piece starting at 1 MiB is piece 2.
    if (call.start == kMiB) bytes.pop_back();
    return bytes;
  });
  const auto result = f.download(entry);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(),
            UpdateError::download("big.pak", "piece 2 of 5: 1048575 of 1048576 bytes"));
  std::size_t second_piece_attempts = 0;
  for (const auto& call : f.transport.calls()) second_piece_attempts += call.start == kMiB;
  EXPECT_EQ(second_piece_attempts, 6u);
  // The first piece, verified before the failure, stays for the next run.
  EXPECT_TRUE(std::filesystem::exists(f.stage() / (entry.sha256 + ".chunks") / "c0"));
  EXPECT_FALSE(std::filesystem::exists(f.stage() / entry.sha256));
}

TEST(PieceDownload, CorruptPieceIsRetriedAndAWrongWholeHashDiscardsThePieces) {
  Fixture f;
  const std::string content = pattern(2 * kMiB);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  f.serve(entry, content);
  int corrupted = 0;
  f.transport.set_tamper([&](const FakeTransport::Call& call, std::string bytes) {
    // The counter rises only for the piece at offset 0. Its first two answers are damaged and the
    // third is right, which with one request for the other piece makes four.
    if (call.start == 0 && corrupted++ < 2) bytes[10] ^= 1;
    return bytes;
  });
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.ranges().size(), 4u);  // the first piece took three attempts

  Fixture wrong;
  FileEntry lying = pieced_entry("big.pak", content, kMiB);
  // The piece hashes are true but the whole hash is not, so both pieces pass and the assembled
  // file fails. The pieces must then go, because a later run that kept them would assemble the
  // same bytes and fail again.
  lying.sha256 = std::string(64, 'a');
  wrong.transport.serve(file_address(kManifest, lying.sha256), content);
  const auto result = wrong.download(lying);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), UpdateError::corrupt("big.pak"));
  EXPECT_FALSE(std::filesystem::exists(wrong.stage() / (lying.sha256 + ".chunks")));
}

TEST(PieceDownload, WithoutRangeSupportTheFileComesWhole) {
  Fixture f;
  // The transport itself says it has no ranges, so none is tried. In the next test this becomes
  // known only from the answer to a range request.
  f.transport.set_supports_ranges(false);
  const std::string content = pattern(kMiB + 1);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  f.serve(entry, content);
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.transport.count("stream_range"), 0u);
  EXPECT_EQ(f.transport.count("stream_file"), 1u);
}

TEST(PieceDownload, AServerThatIgnoresRangesGivesTheFileWhole) {
  Fixture f;
  const std::string content = pattern(3 * kMiB);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  f.serve(entry, content);
  // The last field marks an answer that ignored the range. It leads to a download of the whole
  // file, unlike an ordinary failure, which is retried, or an insecure redirect, which ends the
  // download.
  f.transport.fail_ranges_with(
      {"the server sent the whole file instead of the range", std::nullopt, true});
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content);
  // No range is asked for twice, since no retry can help.
  EXPECT_LE(f.transport.count("stream_range"), 3u);
  EXPECT_EQ(f.transport.count("stream_file"), 1u);
  EXPECT_EQ(f.transport.calls().back().expected_size, content.size());
  EXPECT_FALSE(std::filesystem::exists(f.stage() / (entry.sha256 + ".chunks")));
}

// The whole answers of such a server are checked piece by piece as they pass: a piece that came
// right is kept, so a flipped byte costs only its own piece in the next answer, whatever that
// answer damages among the pieces already kept.
TEST(PieceDownload, WholeAnswersKeepEveryPieceThatCameRight) {
  Fixture f;
  const std::string content = pattern(4 * kMiB);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  f.serve(entry, content);
  f.transport.fail_ranges_with({"the server sent the whole file instead of the range", 200, true});
  std::size_t answers = 0;
  f.transport.set_tamper([&](const FakeTransport::Call& call, std::string bytes) {
    if (call.operation != "stream_file") return bytes;
    // The first answer damages the third piece, the second the first one.
    const std::uint64_t flip = ++answers == 1 ? 2 * kMiB + 5 : 5;
    // The flip is an offset in the file, while bytes starts at call.start, so the start is
    // subtracted. Testing call.start <= flip first keeps the unsigned subtraction from wrapping.
    // An answer that starts past the flip is left as it is.
    if (call.start <= flip && flip - call.start < bytes.size()) bytes[flip - call.start] ^= 1;
    return bytes;
  });
  ASSERT_TRUE(f.download(entry));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content);
  // After the first answer only the third piece is missing, and the second answer brings it. The
  // damage to the first piece in that second answer costs nothing, because a right copy is already
  // held.
  EXPECT_EQ(f.transport.count("stream_file"), 2u);
}

TEST(PieceDownload, AssemblyFailuresCarryTheSystemsOwnText) {
  const std::string content = pattern(2 * kMiB);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  // Each case puts an obstacle at the .part path, where the pieces are put together. Writing to
  // /dev/full fails for lack of space, and a directory cannot be opened for writing; the entry
  // inside it also keeps a plain remove from clearing it away. These paths and texts belong to
  // Linux.
  const struct {
    std::function<void(const std::filesystem::path&)> block;
    std::string detail;
  } cases[] = {
      {[](const auto& target) { std::filesystem::create_symlink("/dev/full", target); },
       "big.pak: No space left on device"},
      {[](const auto& target) { std::filesystem::create_directories(target / "x"); },
       "big.pak: Is a directory"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.serve(entry, content);
    // The obstacle goes in before the download, so the stage folder has to be made here first.
    std::filesystem::create_directories(f.stage());
    c.block(f.stage() / (entry.sha256 + ".part"));
    const auto result = f.download(entry);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), UpdateError::disk(c.detail));
  }
}

using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

TEST(PieceReuse, OnlyThePiecesThatDifferFromTheInstalledFileAreFetched) {
  // Five pieces of 1 MiB and a short last one of 100 bytes.
  const std::string content = pattern(5 * kMiB + 100);
  const auto changed_at = [&](std::initializer_list<std::uint64_t> offsets) {
    std::string bytes = content;
    // XOR with a value other than zero changes the byte whatever it was, so each offset listed is
    // sure to alter its piece.
    for (const std::uint64_t offset : offsets) bytes[offset] ^= 0x5a;
    return bytes;
  };
  // A piece is reused when the installed bytes at the same offset match its hash. An installed
  // file of 2 MiB + 10 bytes gives pieces 0 and 1; the 10 bytes of piece 2 are not enough, so
  // fetching starts at 2 MiB. A longer installed file can supply all six pieces, and then no range
  // is asked for.
  const struct {
    const char* name;
    std::string installed;
    Ranges fetched;
  } cases[] = {
      {"start, middle and the short end changed",
       changed_at({0, 2 * kMiB + 7, 5 * kMiB + 99}),
       {{0, kMiB}, {2 * kMiB, 3 * kMiB}, {5 * kMiB, 5 * kMiB + 100}}},
      {"the file grew: the installed one is its start",
       content.substr(0, 2 * kMiB + 10),
       {{2 * kMiB, 3 * kMiB},
        {3 * kMiB, 4 * kMiB},
        {4 * kMiB, 5 * kMiB},
        {5 * kMiB, 5 * kMiB + 100}}},
      {"the file shrank: the installed one goes on past its end", content + pattern(kMiB, 3), {}},
      {"one damaged byte in the fourth piece",
       changed_at({3 * kMiB + 500}),
       {{3 * kMiB, 4 * kMiB}}},
      {"nothing in common",
       pattern(5 * kMiB + 100, 9),
       {{0, kMiB},
        {kMiB, 2 * kMiB},
        {2 * kMiB, 3 * kMiB},
        {3 * kMiB, 4 * kMiB},
        {4 * kMiB, 5 * kMiB},
        {5 * kMiB, 5 * kMiB + 100}}},
  };
  for (const auto& c : cases) {
    Fixture f;
    const FileEntry entry = pieced_entry("big.pak", content, kMiB);
    f.serve(entry, content);
    f.folder.write("big.pak", c.installed);
    f.installed = f.folder.path() / "big.pak";
    ASSERT_TRUE(f.download(entry)) << c.name;
    EXPECT_EQ(f.ranges(), c.fetched) << c.name;
    EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content) << c.name;
    // The installed file is copied from and must keep its bytes, even where the new file differs.
    EXPECT_EQ(f.folder.read("big.pak"), c.installed) << c.name;
    // Reused pieces count as done too, so the last report reaches the full size even in the case
    // that fetches nothing.
    EXPECT_EQ(f.messages.back(),
              UpdateProgress(progress::BytesDone{content.size(), content.size()}))
        << c.name;
  }
}

TEST(PieceReuse, RecordedHashesOfTheInstalledPiecesDecideWhatIsCopiedAndALieIsCaught) {
  const std::string content = pattern(4 * kMiB + 100);
  std::string installed = content;
  installed[2 * kMiB + 9] ^= 0x5a;  // the third piece changed in the new version
  const FileEntry old_entry = pieced_entry("big.pak", installed, kMiB);
  std::vector<std::string> lie = old_entry.chunks;
  // With this hash the changed third piece looks reusable and is copied as it is. The assembled
  // file then fails its whole hash, and checking the pieces one by one finds the third to fetch.
  lie[2] = pieced_entry("big.pak", content, kMiB).chunks[2];  // says the third is unchanged
  const struct {
    const char* name;
    std::vector<std::string> recorded;
    Ranges fetched;
  } cases[] = {
      {"true hashes: only the changed piece is fetched", old_entry.chunks, {{2 * kMiB, 3 * kMiB}}},
      {"hashes that lie: the whole hash fails, and every piece is checked instead",
       lie,
       {{2 * kMiB, 3 * kMiB}}},
      {"no recorded hashes: the installed pieces are read and checked", {}, {{2 * kMiB, 3 * kMiB}}},
  };
  // All three cases expect the same single range. A wrong record therefore costs extra checking,
  // but no extra transfer and no failed download.
  for (const auto& c : cases) {
    Fixture f;
    const FileEntry entry = pieced_entry("big.pak", content, kMiB);
    f.serve(entry, content);
    f.folder.write("big.pak", installed);
    f.installed = f.folder.path() / "big.pak";
    f.installed_pieces = c.recorded;
    ASSERT_TRUE(f.download(entry)) << c.name;
    EXPECT_EQ(f.ranges(), c.fetched) << c.name;
    EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content) << c.name;
    EXPECT_EQ(f.folder.read("big.pak"), installed) << c.name;
  }
}

TEST(PieceReuse, PiecesVerifiedForAnEarlierVersionInTheStageAreNotFetchedAgain) {
  // A run for version 1 was stopped with four of its five pieces verified; version 2 changes
  // the fourth piece.
  const std::string v1 = pattern(5 * kMiB);
  std::string v2 = v1;
  v2[3 * kMiB + 1] ^= 0x5a;
  const FileEntry old_entry = pieced_entry("big.pak", v1, kMiB);
  const std::string old_stage = ".quarnel_launcher/stage/" + old_entry.sha256;
  std::string old_part = v1;
  old_part[kMiB + 3] ^= 1;  // recorded, but its bytes changed since: it is fetched
  Fixture f;
  const FileEntry entry = pieced_entry("big.pak", v2, kMiB);
  f.serve(entry, v2);
  // These leftovers lie under the hash of version 1, while the download looks for version 2. They
  // can be matched because the unchanged pieces have the same hashes in both entries.
  f.folder.write(old_stage + ".part", old_part.substr(0, 4 * kMiB));
  for (std::size_t i = 0; i < 4; ++i) {
    f.folder.write(old_stage + ".chunks/c" + std::to_string(i), old_entry.chunks[i]);
  }
  ASSERT_TRUE(f.download(entry));
  // Pieces 0 and 2 are reused. Piece 1 has a matching record but a flipped bit in its data, piece
  // 3 differs between the versions, and piece 4 was not in the old stage.
  EXPECT_EQ(f.ranges(), (Ranges{{kMiB, 2 * kMiB}, {3 * kMiB, 4 * kMiB}, {4 * kMiB, 5 * kMiB}}));
  EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), v2);
}

// What a run killed at some point of a piece download leaves in the stage, and what the next
// run must still fetch.
TEST(PieceDownload, AKilledRunsStageIsResumedWithoutRefetchingVerifiedPieces) {
  const std::string content = pattern(4 * kMiB + 10);
  const FileEntry entry = pieced_entry("big.pak", content, kMiB);
  const std::string pieces = ".quarnel_launcher/stage/" + entry.sha256 + ".chunks/";
  const std::string part = ".quarnel_launcher/stage/" + entry.sha256 + ".part";
  // sha.part with pieces 0 and 2 in place and a half-written piece 1 after them.
  std::string partial = content.substr(0, 3 * kMiB);
  // The second half of piece 1, from 1.5 MiB to 2 MiB, becomes zeros, as if the file had been
  // extended but that part not yet written.
  std::fill(partial.begin() + kMiB + kMiB / 2, partial.begin() + 2 * kMiB, '\0');
  // Once there are records, they decide what counts as verified. In the second case the bytes of
  // piece 2 are right in .part but have no record, so they are fetched again, and c1.tmp does not
  // count as one. In the third, c3 has a record, but .part ends at 1 MiB, so the record alone does
  // not save the piece. In the last, all five are recorded and present, and only the final steps
  // remain.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stage;
    Ranges fetched;
  } cases[] = {
      {"killed while piece 1 was arriving",
       {{part, partial}, {pieces + "c0", entry.chunks[0]}, {pieces + "c2", entry.chunks[2]}},
       {{kMiB, 2 * kMiB}, {3 * kMiB, 4 * kMiB}, {4 * kMiB, 4 * kMiB + 10}}},
      {"killed while the record of piece 1 was written",
       {{part, partial}, {pieces + "c0", entry.chunks[0]}, {pieces + "c1.tmp", "d1"}},
       {{kMiB, 2 * kMiB}, {2 * kMiB, 3 * kMiB}, {3 * kMiB, 4 * kMiB}, {4 * kMiB, 4 * kMiB + 10}}},
      {"a recorded piece whose bytes are not there is fetched again",
       {{part, content.substr(0, kMiB)},
        {pieces + "c0", entry.chunks[0]},
        {pieces + "c3", entry.chunks[3]}},
       {{kMiB, 2 * kMiB}, {2 * kMiB, 3 * kMiB}, {3 * kMiB, 4 * kMiB}, {4 * kMiB, 4 * kMiB + 10}}},
      {"killed after the last piece, before the final rename",
       {{part, content},
        {pieces + "c0", entry.chunks[0]},
        {pieces + "c1", entry.chunks[1]},
        {pieces + "c2", entry.chunks[2]},
        {pieces + "c3", entry.chunks[3]},
        {pieces + "c4", entry.chunks[4]}},
       {}},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.serve(entry, content);
    for (const auto& [path, bytes] : c.stage) f.folder.write(path, bytes);
    ASSERT_TRUE(f.download(entry)) << c.name;
    EXPECT_EQ(f.ranges(), c.fetched) << c.name;
    EXPECT_EQ(f.folder.read(".quarnel_launcher/stage/" + entry.sha256), content) << c.name;
    // The records must not outlive the finished file, including in the case where the run had
    // nothing to fetch.
    EXPECT_FALSE(std::filesystem::exists(f.stage() / (entry.sha256 + ".chunks"))) << c.name;
  }
}

}  // namespace
}  // namespace quarnel
