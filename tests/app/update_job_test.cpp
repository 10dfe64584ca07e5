/*
 * Tests the job that runs a game update and reports on a channel: progress events as they come,
 * then one Finished event with the result. The fixture sets up a client target with a test key,
 * and TestRelease publishes a small release into the fake transport. Most tests call
 * run_update_job directly, so the channel is complete when it returns. The others go through
 * start_update_job, with a starter that gives no thread or with the real one.
 */
#include "app/update_job.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "fakes/fake_transport.h"
#include "fakes/no_thread.h"
#include "fakes/test_release.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using testing::TestRelease;

const std::string kManifest = "http://127.0.0.1:9/updates/live/manifest.json";

class UpdateJobTest : public ::testing::Test {
 protected:
  UpdateJobTest() {
    // The configuration must be filled in before client_targets is called below, since the targets
    // are worked out from it.
    config.manifest = kManifest;
    config.game = "Vormi.exe";
    config.folder = folder.path();
    // The public key is worked out from the seed in TestRelease, so the two stay in step when the
    // seed changes.
    const auto key = decode_hex(testing::public_key_hex(TestRelease::kSeed));
    std::copy(key->begin(), key->end(), config.public_key.begin());
    job.targets = client_targets(config, ClientKind::main);
    job.program_path = folder.write("QuarnelLauncher.exe", "launcher");
    // Keeps the pause between download tries at 1 ms, so a retry doesn't slow the tests down.
    job.options.download.retry_delay_ms = 1;
  }

  // Doesn't wait for a sender, so the job must be over before this is called.
  static std::vector<JobEvent> received(Channel<JobEvent>& channel) {
    std::vector<JobEvent> events;
    while (auto event = channel.try_receive()) events.push_back(std::move(*event));
    return events;
  }

  TempFolder folder;
  LauncherConfig config;
  UpdateJob job;
  FakeTransport transport;
};

TEST_F(UpdateJobTest, ForwardsEveryProgressMessageInOrderThenFinishesWithTheOutcome) {
  TestRelease release;
  release.package = 5;
  release.files = {{"Vormi.exe", "game"}, {"data.pack", "data"}};
  release.publish(transport, kManifest);
  std::vector<UpdateProgress> direct;
  {
    // What the same run tells a progress receiver of its own, in a second folder.
    TempFolder other;
    // A changed copy, so job itself still points at the first folder. That folder has to stay
    // without game files, or the second run would find less to do and send other messages.
    ClientTarget client = job.targets.main;
    client.folder = other.path();
    ASSERT_TRUE(run_update(client, job.program_path, job.options, transport,
                           [&direct](const UpdateProgress& message) {
                             if (!std::holds_alternative<progress::FileStarted>(message)) {
                               direct.push_back(message);
                             }
                           }));
  }

  Channel<JobEvent> channel;
  run_update_job(job, transport, channel);

  auto events = received(channel);
  ASSERT_FALSE(events.empty());
  const auto* finished = std::get_if<job_event::Finished>(&events.back());
  ASSERT_NE(finished, nullptr);
  ASSERT_TRUE(finished->result) << finished->result.error();
  EXPECT_EQ(finished->result->package, 5u);
  // With Finished taken off the end, whatever is left must be progress.
  events.pop_back();
  std::vector<UpdateProgress> forwarded;
  for (const JobEvent& event : events) {
    const auto* progress = std::get_if<job_event::Progress>(&event);
    ASSERT_NE(progress, nullptr) << "Finished comes once, last";
    // FileStarted is left out here as it was in the direct run, so both lists hold the same kinds
    // of message and can be compared in order.
    if (!std::holds_alternative<progress::FileStarted>(progress->message)) {
      forwarded.push_back(progress->message);
    }
  }
  EXPECT_EQ(forwarded, direct);
}

TEST_F(UpdateJobTest, AClientWithoutAConfigurationFinishesWithTheConfigError) {
  job.targets = client_targets(config, ClientKind::unity);  // no Unity manifest address
  Channel<JobEvent> channel;
  run_update_job(job, transport, channel);

  const auto events = received(channel);
  ASSERT_EQ(events.size(), 1u);
  const auto& finished = std::get<job_event::Finished>(events[0]);
  ASSERT_FALSE(finished.result);
  EXPECT_EQ(finished.result.error(), UpdateError::config(std::string(kNoUnityAddress)));
  // The error is found before any transfer is tried.
  EXPECT_TRUE(transport.calls().empty());
}

TEST_F(UpdateJobTest, WithoutAThreadTheRunFailsAtOnceInsteadOfStayingBusy) {
  auto channel = std::make_shared<Channel<JobEvent>>();
  // The failure must reach the channel as a Finished event, because a receiver waiting for one
  // would otherwise show the update as running for ever.
  EXPECT_FALSE(
      start_update_job(job, std::make_shared<FakeTransport>(), channel, testing::start_no_thread)
          .has_thread());

  const auto events = received(*channel);
  ASSERT_EQ(events.size(), 1u);
  const auto& finished = std::get<job_event::Finished>(events[0]);
  ASSERT_FALSE(finished.result);
  EXPECT_EQ(finished.result.error(),
            UpdateError::disk("start the update: Resource temporarily unavailable"));
}

TEST_F(UpdateJobTest, TheThreadStarterRunsTheJobOnANewThread) {
  TestRelease release;
  release.files = {{"Vormi.exe", "game"}};
  auto transport_shared = std::make_shared<FakeTransport>();
  release.publish(*transport_shared, kManifest);
  auto channel = std::make_shared<Channel<JobEvent>>();
  // join() waits for the thread to end, which makes it certain that the last event is in the
  // channel before it is read.
  start_update_job(job, transport_shared, channel, start_job).join();

  const auto events = received(*channel);
  ASSERT_FALSE(events.empty());
  ASSERT_TRUE(std::holds_alternative<job_event::Finished>(events.back()));
  EXPECT_TRUE(std::get<job_event::Finished>(events.back()).result);
}

TEST_F(UpdateJobTest, AStopRequestedBeforeTheFirstTransferEndsTheRunAsStopped) {
  TestRelease release;
  release.files = {{"Vormi.exe", "game"}};
  release.publish(transport, kManifest);
  std::stop_source stop;
  // Requested before the run starts, so the outcome doesn't depend on timing.
  stop.request_stop();
  Channel<JobEvent> channel;
  run_update_job(job, transport, channel, stop.get_token());

  const auto events = received(channel);
  ASSERT_FALSE(events.empty());
  // Only the last event is looked at, since progress may come before it.
  const auto& finished = std::get<job_event::Finished>(events.back());
  ASSERT_FALSE(finished.result);
  EXPECT_EQ(finished.result.error().cause, UpdateError::Cause::stopped);
  // A stopped run must not leave the game file in the folder, although the release offers it.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Vormi.exe"));
}

}  // namespace
}  // namespace quarnel
