#include "chunked/small_file_batch.h"

#include <gtest/gtest.h>

#include "chunked/stage_paths.h"
#include "fakes/fake_transport.h"
#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

const std::string kManifest = "http://127.0.0.1:1/updates/live/manifest.json";

// Four small files; the second is the one each case makes misbehave.
struct Batch {
  Batch() {
    for (const char* name : {"a.pack", "b.pack", "c.pack", "d.pack"}) {
      const std::string content = std::string(name) + " holds " + std::string(40, name[0]);
      entries.push_back({name, sha256_hex(content), std::nullopt, {}, content.size()});
      contents.push_back(content);
      transport.serve(url(entries.size() - 1), content);
    }
  }

  std::string url(std::size_t index) const {
    return file_address(kManifest, entries[index].sha256);
  }
  std::filesystem::path part(std::size_t index) const {
    return StagePaths(DataFolder(game.path()).stage(), entries[index].sha256).whole_part;
  }
  std::size_t prefetch(std::stop_token stop = {}) {
    DownloadContext context{
        transport, DownloadOptions{5, 1, 4}, kManifest, DataFolder(game.path()), 0, 0, {}};
    context.stop = stop;
    return prefetch_small_files(context, entries, 0);
  }
  // How often each file was asked for in a batch.
  std::vector<std::size_t> asked() const {
    std::vector<std::size_t> counts(entries.size());
    for (const FakeTransport::Call& call : transport.calls()) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        counts[i] += call.operation == "stream_batch" && call.url == url(i) ? 1 : 0;
      }
    }
    return counts;
  }
  // What each file's download holds; nothing for a file that has none.
  std::vector<std::optional<std::string>> parts() const {
    std::vector<std::optional<std::string>> held;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      held.push_back(std::filesystem::exists(part(i)) ? std::optional(game.read(part(i)))
                                                      : std::nullopt);
    }
    return held;
  }

  TempFolder game;
  FakeTransport transport;
  std::vector<FileEntry> entries;
  std::vector<std::string> contents;
};

// Makes the server answer file `index` with its bytes rewritten by `change`.
void tamper_with(Batch& batch, std::size_t index, std::function<std::string(std::string)> change) {
  batch.transport.set_tamper(
      [url = batch.url(index), change](const FakeTransport::Call& call, std::string bytes) {
        return call.url == url ? change(std::move(bytes)) : bytes;
      });
}

TEST(SmallFileBatch, AFailedFileEndsItsStreamAndTheRestFollowWhenTheServerWasHeard) {
  const struct {
    const char* name;
    std::function<void(Batch&)> misbehave;    // on the second file
    std::optional<std::size_t> second_holds;  // how much of the second file is kept
  } cases[] = {
      {"every file answered", [](Batch&) {}, std::string::npos},
      {"an error answer",
       [](Batch& b) {
         b.transport.fail_with(b.url(1), {"curl 22: 503", 503});
       },
       std::nullopt},
      // What came of a longer answer is no beginning of the file: it is dropped.
      {"a flood", [](Batch& b) { tamper_with(b, 1, [](std::string s) { return s + "FFFF"; }); },
       std::nullopt},
      // A cut answer is kept for the file's own transfer to resume.
      {"a cut", [](Batch& b) { tamper_with(b, 1, [](std::string s) { return s.substr(0, 10); }); },
       10},
      // A connection that failed after bytes came is taken for that file's trouble alone.
      {"a reset after the first file",
       [](Batch& b) {
         b.transport.fail_with(b.url(1), {"curl 56: reset", std::nullopt});
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    Batch batch;
    c.misbehave(batch);
    EXPECT_EQ(batch.prefetch(), 4u) << c.name;
    // Every file asked for once: those after the second in a stream of their own.
    EXPECT_EQ(batch.asked(), (std::vector<std::size_t>{1, 1, 1, 1})) << c.name;
    const auto second =
        c.second_holds ? std::optional(batch.contents[1].substr(0, *c.second_holds)) : std::nullopt;
    EXPECT_EQ(batch.parts(), (std::vector<std::optional<std::string>>{
                                 batch.contents[0], second, batch.contents[2], batch.contents[3]}))
        << c.name;
  }
}

TEST(SmallFileBatch, AServerNeverReachedLeavesEveryFileToItsOwnTransfer) {
  Batch batch;
  for (std::size_t i = 0; i < 4; ++i) {
    batch.transport.fail_with(batch.url(i), {"curl 7: Failed to connect", std::nullopt});
  }
  EXPECT_EQ(batch.prefetch(), 4u);
  // Four files go in two streams of two; each stream asks once.
  EXPECT_EQ(batch.asked(), (std::vector<std::size_t>{1, 0, 1, 0}));
  EXPECT_EQ(batch.parts(), std::vector<std::optional<std::string>>(4));
}

TEST(SmallFileBatch, StagedFilesAreLeftOutAndAStopFetchesNothing) {
  Batch batch;
  std::filesystem::create_directories(batch.part(0).parent_path());
  batch.game.write(batch.part(0), "a.pa");
  batch.game.write(
      StagePaths(DataFolder(batch.game.path()).stage(), batch.entries[2].sha256).verified,
      batch.contents[2]);
  EXPECT_EQ(batch.prefetch(), 4u);
  EXPECT_EQ(batch.asked(), (std::vector<std::size_t>{0, 1, 0, 1}));
  EXPECT_EQ(batch.game.read(batch.part(0)), "a.pa");

  Batch stopped;
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(stopped.prefetch(stop.get_token()), 4u);
  EXPECT_EQ(stopped.parts(), std::vector<std::optional<std::string>>(4));
}

}  // namespace
}  // namespace quarnel
