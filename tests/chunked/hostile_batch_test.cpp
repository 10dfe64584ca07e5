// Small files fetched as a batch through the real curl from a server that floods one of them:
// the flood costs that file alone, and nothing on disk ever grows past its listed size.
#include <gtest/gtest.h>

#include <map>

#include "chunked/download_file.h"
#include "chunked/small_file_batch.h"
#include "chunked/stage_paths.h"
#include "fakes/dev_server.h"
#include "net/curl_transport.h"
#include "sha256/sha256_file.h"
#include "stage_watch.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

constexpr std::size_t kFiles = 6;
constexpr std::size_t kFlooded = 2;
constexpr std::uint64_t kSize = 70000;

// A release of small files whose third one the server answers with endless bytes.
struct FloodedRelease {
  explicit FloodedRelease(const std::string& flood_fault) {
    std::string faults;
    for (std::size_t i = 0; i < kFiles; ++i) {
      std::string content(kSize, static_cast<char>('a' + i));
      content += std::to_string(i);
      const std::string sha = sha256_hex(content);
      paths.push_back("/live/native/" + sha.substr(0, 2) + "/" + sha);
      site.write(paths.back().substr(1), content);
      entries.push_back({"file" + std::to_string(i), sha, std::nullopt, {}, content.size()});
      contents.push_back(std::move(content));
    }
    auto started = DevServer::start(site.path(), paths[kFlooded] + " " + flood_fault + "\n");
    if (!started) ADD_FAILURE() << started.error();
    if (started) server = std::move(*started);
  }

  // Downloads every file the way an update run does: small files a batch at a time, then each
  // verified or fetched alone.
  std::vector<Result<void, UpdateError>> download() {
    CurlTransport transport;
    const DownloadContext context{transport,
                                  DownloadOptions{2, 1, 4},
                                  server->url("/live/manifest.json"),
                                  DataFolder(game.path()),
                                  0,
                                  0,
                                  {}};
    std::vector<Result<void, UpdateError>> results;
    std::size_t batched_until = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i >= batched_until) batched_until = prefetch_small_files(context, entries, i);
      results.push_back(download_file(context, entries[i]));
    }
    return results;
  }
  std::filesystem::path stage() const { return DataFolder(game.path()).stage(); }

  TempFolder site;
  TempFolder game;
  std::vector<std::string> paths;
  std::vector<FileEntry> entries;
  std::vector<std::string> contents;
  std::unique_ptr<DevServer> server;
};

TEST(HostileBatch, AFloodedFileCostsOnlyItselfAndNothingPassesItsListedSize) {
  const struct {
    const char* fault;
    bool flooded_arrives;  // the flood ends, and the file fetched alone comes right
  } cases[] = {{"flood 1000000000 first 1", true}, {"flood 1000000000", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    FloodedRelease release(c.fault);
    std::vector<Result<void, UpdateError>> results;
    std::uint64_t listed = 0;
    for (const FileEntry& entry : release.entries) listed += entry.size;
    {
      std::map<std::string, std::uint64_t> sizes;
      for (const FileEntry& entry : release.entries) sizes[entry.sha256] = entry.size;
      StageWatch watch(release.stage(), sizes);
      results = release.download();
      EXPECT_EQ(watch.most_over(), 0u);
      EXPECT_LE(watch.most_held(), listed);
      EXPECT_GT(watch.looks(), 10u);
    }
    for (std::size_t i = 0; i < kFiles; ++i) {
      const std::string staged = ".quarnel_launcher/stage/" + release.entries[i].sha256;
      if (i == kFlooded && !c.flooded_arrives) {
        ASSERT_FALSE(results[i]);
        EXPECT_EQ(results[i].error(),
                  UpdateError::download("file2", "the server sent more than 70001 bytes"));
        continue;
      }
      ASSERT_TRUE(results[i]) << i << ": " << results[i].error();
      EXPECT_EQ(release.game.read(staged), release.contents[i]) << i;
      // The good files came with the batch: the one before the flood in its stream, the ones
      // after it in a stream of their own.
      if (i != kFlooded) {
        EXPECT_EQ(release.server->requests(release.paths[i]).value(), 1u) << i;
      }
    }
  }
}

}  // namespace
}  // namespace quarnel
