// One file's download through the real curl from a server that misbehaves on purpose: every
// transfer must end, and nothing may grow past the size the signed list gives.
#include <gtest/gtest.h>

#include "chunked/download_file.h"
#include "chunked/stage_paths.h"
#include "fakes/dev_server.h"
#include "net/curl_transport.h"
#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

FileEntry listed(const std::string& content, std::optional<std::uint64_t> chunk) {
  FileEntry entry{"data.pack", sha256_hex(content), std::nullopt, {}, content.size()};
  if (chunk) {
    entry.chunk = chunk;
    for (std::uint64_t start = 0; start < content.size(); start += *chunk) {
      entry.chunks.push_back(sha256_hex(content.substr(start, *chunk)));
    }
  }
  return entry;
}

// A published file behind a server with one fault on it.
struct HostileServer {
  HostileServer(const std::string& content, const std::string& fault) {
    const std::string sha = sha256_hex(content);
    path = "/live/native/" + sha.substr(0, 2) + "/" + sha;
    site.write(path.substr(1), content);
    auto started = DevServer::start(site.path(), fault.empty() ? "" : path + " " + fault + "\n");
    if (!started) ADD_FAILURE() << started.error();
    if (started) server = std::move(*started);
  }

  Result<void, UpdateError> download(const FileEntry& entry, TransferPace pace,
                                     std::uint32_t retries = 5, std::uint32_t workers = 4) {
    CurlTransport transport(pace);
    const DownloadContext context{transport,
                                  DownloadOptions{retries, 1, workers},
                                  server->url("/live/manifest.json"),
                                  DataFolder(game.path()),
                                  0,
                                  entry.size,
                                  {}};
    return download_file(context, entry);
  }
  std::filesystem::path stage() const { return DataFolder(game.path()).stage(); }

  TempFolder site;
  TempFolder game;
  std::string path;
  std::unique_ptr<DevServer> server;
};

TEST(HostileServer, AFloodEndsInADownloadErrorWithNothingPastTheFileLeftBehind) {
  const std::string content = pattern(5000);
  for (const std::optional<std::uint64_t> chunk : {std::optional<std::uint64_t>(), {2048}}) {
    HostileServer server(content, "flood 1000000000");
    const auto result = server.download(listed(content, chunk), TransferPace{});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
              UpdateError::download("data.pack", "the server sent more than 5000 bytes"));
    // What stays for the next run never holds more than the file.
    std::error_code missing;
    const auto left =
        std::filesystem::file_size(server.stage() / (sha256_hex(content) + ".part"), missing);
    EXPECT_LE(missing ? 0 : left, content.size());
  }
}

TEST(HostileServer, ATrickleEndsEachAttemptAtItsTimeLimit) {
  // 20000 bytes at 1000 bytes a second; each attempt may take 1 s plus 1 s for the bytes.
  const std::string content = pattern(20000);
  HostileServer server(content, "trickle 1000");
  const auto started = std::chrono::steady_clock::now();
  const auto result = server.download(listed(content, std::nullopt), TransferPace{20000, 1}, 1);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Download);
  EXPECT_TRUE(result.error().text.starts_with("curl 28: Operation timed out"))
      << result.error().text;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  EXPECT_EQ(server.server->requests(server.path).value(), 2u);
}

// One wrong answer among many ranges costs that range: it is asked for again alone, the rest go
// on, and nothing verified is fetched twice. One worker, so that the first request is the first
// piece's.
TEST(HostileServer, OneBadRangeAnswerCostsOnlyThatPiece) {
  const std::string content = pattern(48 * 1024);
  for (const char* fault : {"corrupt 100 first 1", "cut 500 first 1", "status 500 first 1"}) {
    SCOPED_TRACE(fault);
    HostileServer server(content, fault);
    ASSERT_TRUE(server.download(listed(content, 4096), TransferPace{}, 5, 1));
    EXPECT_EQ(server.game.read(".quarnel_launcher/stage/" + sha256_hex(content)), content);
    // Twelve pieces, and the first once more.
    EXPECT_EQ(server.server->requests(server.path).value(), 13u);
  }
}

// A stream that stalls on its first range: once the other workers are done and the stall has
// lasted, a free worker fetches that piece too, the stalled transfer is ended and the piece after
// it is shared out. Without that, the run would wait for the server's 15 s.
TEST(HostileServer, AStalledRangeCostsSecondsNotTheStall) {
  const std::string content = pattern(8 * 65536);
  HostileServer server(content, "stall 15000 first 1");
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(server.download(listed(content, 65536), TransferPace{}));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(server.game.read(".quarnel_launcher/stage/" + sha256_hex(content)), content);
  // Eight pieces, and the stalled one once more.
  EXPECT_EQ(server.server->requests(server.path).value(), 9u);
}

TEST(HostileServer, AServerThatIgnoresRangesStillDeliversTheFile) {
  const std::string content = pattern(10000);
  HostileServer server(content, "whole");
  ASSERT_TRUE(server.download(listed(content, 4096), TransferPace{}));
  EXPECT_EQ(server.game.read(".quarnel_launcher/stage/" + sha256_hex(content)), content);
}

}  // namespace
}  // namespace quarnel
