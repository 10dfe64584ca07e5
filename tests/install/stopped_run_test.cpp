// A run asked to stop while its transfer hangs on a stalled server, through the real curl.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "chunked/stage_paths.h"
#include "common/job.h"
#include "common/text.h"
#include "fakes/dev_server.h"
#include "fakes/test_release.h"
#include "install/update_transaction.h"
#include "net/curl_transport.h"
#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using testing::TestRelease;

// The curl processes whose parent is this test program, from the system's process table.
std::size_t curl_children() {
  std::ifstream self("/proc/self/stat");
  std::string own_pid;
  self >> own_pid;
  std::size_t count = 0;
  // With the error_code overloads a failed step ends the loop instead of throwing, and the count
  // so far is returned.
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
       it.increment(error)) {
    // An entry such as /proc/meminfo has no stat file below it, so the read fails and it is
    // skipped, as is a process that ended after it was listed.
    std::ifstream stat(it->path() / "stat");
    std::string pid, name, state, parent;
    // The system writes the program name in parentheses. A curl that has exited but was not waited
    // for keeps its entry and is counted too, so the zero expected after the stop also means that
    // none is left unreaped.
    if (stat >> pid >> name >> state >> parent && name == "(curl)" && parent == own_pid) ++count;
  }
  return count;
}

std::uint64_t requests_for(const DevServer& server, const std::string& path) {
  const auto count = server.requests(path);
  return count ? *count : 0;
}

TEST(StoppedRun, AStopDuringAStalledTransferEndsTheRunPromptlyWithNoCurlLeft) {
  TempFolder site;
  TempFolder game;
  TestRelease release;
  release.files = {{"Vormi.exe", "game"}, {"data.pack", std::string(100000, 'd')}};
  site.write("live/manifest.json", release.manifest_text());
  const std::string stalled =
      file_address("/live/manifest.json", sha256_hex(release.files[1].content));
  for (const auto& file : release.files) {
    site.write(file_address("live/manifest.json", sha256_hex(file.content)), file.content);
  }
  auto server = DevServer::start(site.path(), stalled + " stall 60000\n");
  ASSERT_TRUE(server) << server.error();

  ClientTarget client;
  client.folder = game.path();
  client.manifest = (*server)->url("/live/manifest.json");
  client.game = "Vormi.exe";
  const auto key = decode_hex(testing::public_key_hex(TestRelease::kSeed));
  std::copy(key->begin(), key->end(), client.public_key.begin());
  CurlTransport transport;
  // Written on the job's thread and read here only after join, so it needs no lock; it stays empty
  // if run_update did not return.
  std::optional<Result<UpdateOutcome, UpdateError>> result;
  auto job = start_job([&](std::stop_token stop) {
    UpdateOptions options;
    options.stop = std::move(stop);
    result = run_update(client, game.path() / "QuarnelLauncher.exe", options, transport, {});
  });
  ASSERT_TRUE(job);

  // The stalled file's request has reached the server: its curl is waiting on the answer.
  for (int i = 0; i < 1000 && requests_for(**server, stalled) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The loop also gives up after 1000 sleeps of 10 ms, about 10 seconds. This check tells an
  // arrived request from a wait that ran out; without it the stop could come before any transfer
  // hangs.
  ASSERT_EQ(requests_for(**server, stalled), 1u);
  EXPECT_EQ(curl_children(), 1u);

  // Taken before the request, so the two-second limit covers both the stop itself and the end of
  // the job's thread.
  const auto asked = std::chrono::steady_clock::now();
  job->request_stop();
  job->join();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
  ASSERT_TRUE(result);
  ASSERT_FALSE(*result);
  EXPECT_EQ(result->error().cause, UpdateError::Cause::stopped) << result->error();
  EXPECT_EQ(curl_children(), 0u);
  EXPECT_FALSE(std::filesystem::exists(game.path() / "Vormi.exe")) << "nothing was swapped in";
  EXPECT_EQ(requests_for(**server, stalled), 1u) << "no attempt after the stop";
}

}  // namespace
}  // namespace quarnel
