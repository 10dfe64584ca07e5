#include "install/update_transaction.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "common/text.h"
#include "config/data_folder.h"
#include "fakes/fake_transport.h"
#include "fakes/test_release.h"
#include "install/free_space.h"
#include "install/run_lock.h"
#include "install/stopped_update.h"
#include "install/update_plan.h"
#include "selfupdate/staged_launcher.h"
#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using testing::ReleaseFile;
using testing::TestRelease;
using Messages = std::vector<UpdateProgress>;

const std::string kManifest = "http://127.0.0.1:9/updates/live/manifest.json";

UpdateProgress status(RunStatus code) { return progress::Status{code}; }

struct Game {
  TempFolder folder;
  FakeTransport transport;
  ClientTarget config;
  std::filesystem::path program;
  Messages messages;
  std::function<void(const UpdateProgress&)> watch;  // sees each message as it is sent
  UpdateOptions options;

  Game() {
    config.manifest = kManifest;
    config.game = "Vormi.exe";
    config.folder = folder.path();
    const auto key = decode_hex(testing::public_key_hex(TestRelease::kSeed));
    std::copy(key->begin(), key->end(), config.public_key.begin());
    program = folder.write("QuarnelLauncher.exe", "launcher v1");
    options.download.retry_delay_ms = 1;
  }

  Result<UpdateOutcome, UpdateError> run(const TestRelease& release) {
    release.publish(transport, kManifest);
    messages.clear();
    return run_update(config, program, options, transport, [this](const UpdateProgress& m) {
      messages.push_back(m);
      if (watch) watch(m);
    });
  }
  std::string read(const std::string& name) const { return folder.read(name); }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(folder.path() / name);
  }
};

TestRelease first_release() {
  TestRelease release;
  release.version = 3;
  release.package = 30;
  release.launcher = "QuarnelLauncher.exe";
  release.files = {
      {"Vormi.exe", "game v1"}, {"data.pack", "data v1"}, {"QuarnelLauncher.exe", "launcher v1"}};
  return release;
}

TEST(RunUpdate, FirstInstallThenANoOpRun) {
  Game g;
  const auto outcome = g.run(first_release());
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(outcome->installed, (std::vector<std::string>{"data.pack", "Vormi.exe"}));
  EXPECT_EQ(outcome->package, 30u);
  EXPECT_EQ(outcome->version, 3u);
  EXPECT_EQ(outcome->game, "Vormi.exe");
  EXPECT_EQ(outcome->downloaded, 14u);
  EXPECT_FALSE(outcome->launcher_staged);
  EXPECT_EQ(g.read("Vormi.exe"), "game v1");
  EXPECT_EQ(g.read(".quarnel_launcher/state.json"), R"({"package":30,"version":3})");
  EXPECT_FALSE(g.exists(".quarnel_launcher/stage"));
  EXPECT_EQ(
      g.messages,
      (Messages{status(RunStatus::CheckingUpdates), status(RunStatus::CheckingFiles),
                status(RunStatus::Downloading), progress::BytesDone{0, 14},
                progress::FilesDone{0, 2}, progress::FileStarted{"Vormi.exe"},
                progress::BytesDone{7, 14}, progress::BytesDone{7, 14}, progress::FilesDone{1, 2},
                progress::FileStarted{"data.pack"}, progress::BytesDone{14, 14},
                progress::BytesDone{14, 14}, progress::FilesDone{2, 2},
                status(RunStatus::Installing), status(RunStatus::UpdateInstalled)}));

  const std::size_t downloads = g.transport.count("stream_file");
  const auto again = g.run(first_release());
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(again->installed.empty());
  EXPECT_EQ(g.transport.count("stream_file"), downloads);
  EXPECT_EQ(g.messages, (Messages{status(RunStatus::CheckingUpdates),
                                  status(RunStatus::CheckingFiles), progress::BytesDone{0, 0},
                                  progress::FilesDone{0, 0}, status(RunStatus::UpToDate)}));
}

TEST(RunUpdate, UpdateChangesAddsAndDropsFilesProgramsLast) {
  Game g;
  TestRelease first = first_release();
  first.files.push_back({"old.dll", "dropped later"});
  ASSERT_TRUE(g.run(first));
  g.folder.write("my_notes.txt", "the player's own file");
  TestRelease next = first_release();
  next.version = 4;
  next.files = {{"Vormi.exe", "game v2"},
                {"Zeta.dll", "zeta"},
                {"alpha.exe", "alpha"},
                {"QuarnelLauncher.exe", "launcher v1"},
                {"data.pack", "new data"}};
  const auto outcome = g.run(next);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(outcome->installed,
            (std::vector<std::string>{"data.pack", "Zeta.dll", "alpha.exe", "Vormi.exe"}));
  EXPECT_EQ(outcome->removed, std::vector<std::string>{"old.dll"});
  EXPECT_FALSE(g.exists("old.dll"));
  EXPECT_EQ(g.read("my_notes.txt"), "the player's own file");
  EXPECT_EQ(g.read("Vormi.exe"), "game v2");
  // What the swap set aside leaves with the run, after the state files.
  EXPECT_FALSE(g.exists(".quarnel_launcher/backup"));
}

TEST(RunUpdate, VerifyRehashesAndRepairsWhatTheCacheWouldHide) {
  Game g;
  ASSERT_TRUE(g.run(first_release()));
  // Damage a file without changing its size or time: only a full check can see it.
  const auto path = g.folder.path() / "data.pack";
  const auto written = std::filesystem::last_write_time(path);
  g.folder.write("data.pack", "DATA v1");
  std::filesystem::last_write_time(path, written);
  ASSERT_TRUE(g.run(first_release()));
  EXPECT_EQ(g.read("data.pack"), "DATA v1");

  g.options.verify = true;
  const auto repaired = g.run(first_release());
  ASSERT_TRUE(repaired) << repaired.error();
  EXPECT_EQ(repaired->installed, std::vector<std::string>{"data.pack"});
  EXPECT_EQ(g.read("data.pack"), "data v1");
  EXPECT_EQ(g.messages[1], status(RunStatus::Repairing));
}

TEST(RunUpdate, RefusalsBeforeAnythingChanges) {
  Game g;
  g.config.baseline = 50;
  TestRelease old = first_release();
  old.version = 49;
  const auto older = g.run(old);
  ASSERT_FALSE(older);
  EXPECT_EQ(older.error(), UpdateError::older(49, 50));
  EXPECT_FALSE(g.exists("Vormi.exe"));

  Game unity;
  unity.config.client = ClientKind::unity;
  unity.config.layout = FileLayout::tree;
  TestRelease dev;
  dev.layout = FileLayout::tree;
  dev.dev = true;
  dev.files = {{"Vormi.exe", "u"}, {"Data/a.bin", "a"}};
  const auto refused = unity.run(dev);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), UpdateError::dev_unity());
  unity.options.allow_dev_unity = true;
  const auto allowed = unity.run(dev);
  ASSERT_TRUE(allowed) << allowed.error();
  EXPECT_EQ(unity.read("Data/a.bin"), "a");
}

TEST(RunUpdate, ManifestWithoutAListOnlyRecordsTheVersion) {
  Game g;
  TestRelease bare;
  bare.version = 7;
  bare.has_native = false;
  const auto outcome = g.run(bare);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_FALSE(outcome->package);
  EXPECT_EQ(outcome->game, "Vormi.exe");
  EXPECT_EQ(g.read(".quarnel_launcher/state.json"), R"({"package":null,"version":7})");
  EXPECT_EQ(g.messages, Messages{status(RunStatus::CheckingUpdates)});
}

TEST(RunUpdate, NewLauncherIsStagedNotSwapped) {
  Game g;
  ASSERT_TRUE(g.run(first_release()));
  TestRelease next = first_release();
  next.files[2].content = "launcher v2";
  const auto outcome = g.run(next);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_TRUE(outcome->launcher_staged);
  EXPECT_TRUE(outcome->installed.empty());
  EXPECT_EQ(g.read("QuarnelLauncher.exe"), "launcher v1");
  EXPECT_EQ(g.read("QuarnelLauncher.new"), "launcher v2");
  EXPECT_EQ(g.read("QuarnelLauncher.new.sha256"), sha256_hex("launcher v2") + "\n");
  EXPECT_EQ(verify_staged(g.program), sha256_hex("launcher v2"));
  const Messages tail(g.messages.end() - 2, g.messages.end());
  EXPECT_EQ(tail, (Messages{status(RunStatus::LauncherReady), status(RunStatus::UpdateInstalled)}));

  // Already staged: the next run leaves it alone.
  const auto again = g.run(next);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->launcher_staged);
  EXPECT_EQ(g.messages.back(), status(RunStatus::UpToDate));
}

// The launcher and a game file share one staged download: the swap must leave it for the
// launcher staging that follows.
TEST(RunUpdate, NewLauncherWithTheContentOfAGameFileIsStagedInTheSameRun) {
  Game g;
  ASSERT_TRUE(g.run(first_release()));
  TestRelease next = first_release();
  next.files[2].content = "launcher v2";
  next.files.push_back({"LauncherCopy.exe", "launcher v2"});
  const auto outcome = g.run(next);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_TRUE(outcome->launcher_staged);
  EXPECT_EQ(g.read("LauncherCopy.exe"), "launcher v2");
  EXPECT_EQ(verify_staged(g.program), sha256_hex("launcher v2"));
  EXPECT_FALSE(g.exists(".quarnel_launcher/stage"));
}

TEST(RunUpdate, AFolderInTheWayOfAListedFileIsNamedAndKept) {
  Game g;
  ASSERT_TRUE(g.run(first_release()));
  std::filesystem::remove(g.folder.path() / "data.pack");
  g.folder.write("data.pack/saves/slot1", "the player's save");
  for (const bool verify : {false, true}) {
    g.options.verify = verify;
    const auto outcome = g.run(first_release());
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), UpdateError::disk("data.pack: a folder is in the way of this file"));
    EXPECT_EQ(g.read("data.pack/saves/slot1"), "the player's save");
  }
}

// Hashing a FIFO would wait for a writer forever. A link at a listed path is replaced by the
// listed file; what it points to stays as it was.
TEST(RunUpdate, ALinkToAFifoIsReplacedWithoutOpeningIt) {
  Game g;
  ASSERT_TRUE(g.run(first_release()));
  TempFolder elsewhere;
  const auto fifo = elsewhere.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::remove(g.folder.path() / "data.pack");
  std::filesystem::create_symlink(fifo, g.folder.path() / "data.pack");
  g.options.verify = true;
  const auto outcome = g.run(first_release());
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(outcome->installed, std::vector<std::string>{"data.pack"});
  EXPECT_FALSE(std::filesystem::is_symlink(g.folder.path() / "data.pack"));
  EXPECT_EQ(g.read("data.pack"), "data v1");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// The folder as another run holds it.
Result<platform::FolderLock, UpdateError> hold_the_folder(const Game& g) {
  const DataFolder data(g.folder.path());
  std::filesystem::create_directories(data.path());
  return lock_for_update(data, std::chrono::milliseconds(0));
}

// While one run holds the folder, another gives up after its wait and changes nothing.
TEST(RunUpdate, ASecondRunOnTheSameFolderWaitsThenGivesUp) {
  Game g;
  auto held = hold_the_folder(g);
  ASSERT_TRUE(held);
  g.options.lock_wait = std::chrono::milliseconds(200);
  const auto start = std::chrono::steady_clock::now();
  const auto busy = g.run(first_release());
  ASSERT_FALSE(busy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_TRUE(is_folder_busy(busy.error()));
  // The text is the user's; the decision reads the cause, so the same text alone is not busy.
  const UpdateError same_text =
      UpdateError::disk("lock the launcher folder: another launcher is updating this game folder");
  EXPECT_EQ(busy.error(), UpdateError(same_text).because(UpdateError::Cause::folder_busy));
  EXPECT_FALSE(is_folder_busy(same_text));
  EXPECT_NE(UpdateError::network("the update was stopped").cause, UpdateError::Cause::stopped);
  EXPECT_FALSE(g.exists("Vormi.exe"));
  EXPECT_EQ(g.transport.count("fetch"), 0u);

  held = lock_for_update(DataFolder(g.folder.path() / "elsewhere"), std::chrono::milliseconds(0));
  ASSERT_FALSE(held);  // no such folder: the reason is the system's
  EXPECT_FALSE(is_folder_busy(held.error()));
  EXPECT_TRUE(held.error().text.starts_with("lock the launcher folder: No such file"));
}

// Deleting the lock file under a running update lets no second run in.
TEST(RunUpdate, DeletingTheLockFileUnderARunLetsNoSecondRunIn) {
  Game g;
  auto held = hold_the_folder(g);
  ASSERT_TRUE(held);
  std::error_code ignored;
  std::filesystem::remove(DataFolder(g.folder.path()).update_lock(), ignored);
  g.options.lock_wait = std::chrono::milliseconds(100);
  const auto busy = g.run(first_release());
  ASSERT_FALSE(busy);
  EXPECT_TRUE(is_folder_busy(busy.error())) << busy.error();
  EXPECT_FALSE(g.exists("Vormi.exe"));
}

// A run waiting for the folder while it is removed (an uninstall) and made again locks the folder
// the path names now, not the removed one.
TEST(RunUpdate, ALockTakenOnAFolderMadeAgainIsOnTheNewFolder) {
  Game g;
  const DataFolder data(g.folder.path());
  auto held = hold_the_folder(g);
  ASSERT_TRUE(held);
  Result<platform::FolderLock, UpdateError> waiter = fail(UpdateError::network("not yet"));
  std::thread waiting([&] { waiter = lock_for_update(data, std::chrono::seconds(30)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::filesystem::remove_all(data.path());
  std::filesystem::create_directories(data.path());
  held = fail(UpdateError::network("let go"));
  waiting.join();
  ASSERT_TRUE(waiter) << waiter.error();
  const auto third = lock_for_update(data, std::chrono::milliseconds(0));
  ASSERT_FALSE(third);
  EXPECT_TRUE(is_folder_busy(third.error()));
}

// A stop request ends the wait for a folder another run holds: the run is stopped, not busy, and
// does not sit out its wait.
TEST(RunUpdate, AStopEndsTheWaitForAHeldFolder) {
  Game g;
  auto held = hold_the_folder(g);
  ASSERT_TRUE(held);
  g.options.lock_wait = std::chrono::minutes(10);
  std::stop_source stop;
  stop.request_stop();
  g.options.stop = stop.get_token();
  const auto stopped = g.run(first_release());
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().cause, UpdateError::Cause::stopped) << stopped.error();
  EXPECT_FALSE(is_folder_busy(stopped.error()));
}

// The check of the installed files stops between two files; a plan that ran to its end finds the
// same files again.
TEST(PlanUpdate, AStopEndsTheCheckBetweenFiles) {
  Game g;
  const Json native = first_release().payload()["native"];
  const auto payload = read_native(native, FileLayout::flat);
  ASSERT_TRUE(payload) << payload.error();
  const HashCache cache;
  std::stop_source stop;
  stop.request_stop();
  const auto stopped = plan_update(g.config, g.program, *payload, false, cache, stop.get_token());
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().cause, UpdateError::Cause::stopped);
  const auto planned = plan_update(g.config, g.program, *payload, false, cache);
  ASSERT_TRUE(planned) << planned.error();
  // Nothing is installed yet: every game file is to be fetched.
  EXPECT_EQ(planned->game_files.size(), payload->files.size() - (payload->launcher ? 1 : 0));
}

// The check hands back what it hashed: a file the cache no longer vouches for, with its new
// stamp, and the pieces of a split file whose content is not the listed one. A file the cache
// vouches for is not read.
TEST(PlanUpdate, ReturnsTheHashesItMade) {
  constexpr std::uint64_t kMiB = 1 << 20;
  TestRelease release = first_release();
  release.files[1] = ReleaseFile("data.pack", std::string(2 * kMiB + 5, 'a'), kMiB);
  Game g;
  ASSERT_TRUE(g.run(release));
  const std::string changed = std::string(kMiB, 'a') + std::string(kMiB + 6, 'b');
  g.folder.write("data.pack", changed);
  const auto stamp = file_stamp(g.folder.path() / "data.pack");
  ASSERT_TRUE(stamp);
  const auto payload = read_native(release.payload()["native"], FileLayout::flat);
  ASSERT_TRUE(payload) << payload.error();

  const auto plan = plan_update(g.config, g.program, *payload, false,
                                read_hash_cache(DataFolder(g.folder.path())));
  ASSERT_TRUE(plan) << plan.error();
  ASSERT_EQ(plan->game_files.size(), 1u);
  EXPECT_EQ(plan->game_files[0].path, "data.pack");
  EXPECT_EQ(plan->learned.files,
            (HashCache{{"data.pack", make_cache_entry(*stamp, sha256_hex(changed))}}));
  const std::string_view bytes = changed;
  EXPECT_EQ(
      plan->learned.pieces,
      (PieceHashStore{{sha256_hex(changed), PieceHashes{kMiB,
                                                        {sha256_hex(bytes.substr(0, kMiB)),
                                                         sha256_hex(bytes.substr(kMiB, kMiB)),
                                                         sha256_hex(bytes.substr(2 * kMiB))}}}}));
}

// What the check learned is kept for the next run even when nothing is installed: a file whose
// stamp alone changed is in hashcache.txt with its new stamp.
TEST(RunUpdate, WhatTheCheckLearnedIsKeptForTheNextRun) {
  Game g;
  ASSERT_TRUE(g.run(first_release()));
  const std::filesystem::path data = g.folder.path() / "data.pack";
  std::filesystem::last_write_time(
      data, std::filesystem::last_write_time(data) + std::chrono::seconds(5));
  const auto stamp = file_stamp(data);
  ASSERT_TRUE(stamp);

  const auto outcome = g.run(first_release());
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_TRUE(outcome->installed.empty());
  const HashCache kept = read_hash_cache(DataFolder(g.folder.path()));
  ASSERT_TRUE(kept.contains("data.pack"));
  EXPECT_EQ(kept.at("data.pack"), make_cache_entry(*stamp, sha256_hex("data v1")));
}

// A split file whose stamp changed is hashed in its pieces by the check, in the same read, and
// the download takes its unchanged pieces on those hashes without reading it again. Bytes
// changed behind the check's back after that are still caught by the whole-file hash.
TEST(RunUpdate, PiecesHashedByTheCheckAreTakenWithoutReadingTheFileAgain) {
  constexpr std::uint64_t kMiB = 1 << 20;
  std::string v1(4 * kMiB + 100, '\0');
  for (std::size_t i = 0; i < v1.size(); ++i) v1[i] = static_cast<char>((i * 2654435761u) >> 13);
  std::string v2 = v1;
  v2[2 * kMiB + 9] ^= 0x5a;
  TestRelease first = first_release();
  first.files[1] = ReleaseFile("data.pack", v1, kMiB);
  Game g;
  ASSERT_TRUE(g.run(first));
  const std::filesystem::path data = g.folder.path() / "data.pack";
  std::filesystem::remove(g.folder.path() / ".quarnel_launcher/piecehashes.txt");
  std::filesystem::last_write_time(
      data, std::filesystem::last_write_time(data) + std::chrono::seconds(5));

  std::string store_at_download;
  g.watch = [&](const UpdateProgress& message) {
    if (message != UpdateProgress(progress::FileStarted{"data.pack"})) return;
    store_at_download = g.read(".quarnel_launcher/piecehashes.txt");
    // The first piece changes while the stamp stays: only a read would notice.
    const auto stamp = std::filesystem::last_write_time(data);
    std::string damaged = v1;
    damaged[10] ^= 1;
    g.folder.write("data.pack", damaged);
    std::filesystem::last_write_time(data, stamp);
  };
  TestRelease second = first;
  second.version = 4;
  second.files[1] = ReleaseFile("data.pack", v2, kMiB);
  const std::size_t calls_before = g.transport.calls().size();
  const auto outcome = g.run(second);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(g.read("data.pack"), v2);
  EXPECT_EQ(store_at_download.rfind(sha256_hex(v1) + "\t1048576\t", 0), 0u) << store_at_download;
  // The changed piece; then, once the whole hash failed, the first piece as well.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  const auto calls = g.transport.calls();
  for (std::size_t i = calls_before; i < calls.size(); ++i) {
    if (calls[i].operation == "stream_range") ranges.emplace_back(calls[i].start, calls[i].end);
  }
  std::sort(ranges.begin(), ranges.end());
  EXPECT_EQ(ranges, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                        {0, kMiB}, {2 * kMiB, 3 * kMiB}, {2 * kMiB, 3 * kMiB}}));
}

TEST(RunUpdate, ADataFolderDeletedDuringTheRunIsNamedAsSuch) {
  Game g;
  g.watch = [&](const UpdateProgress& message) {
    if (message == UpdateProgress(progress::FileStarted{"data.pack"})) {
      std::filesystem::remove_all(g.folder.path() / ".quarnel_launcher");
    }
  };
  const auto outcome = g.run(first_release());
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().kind, UpdateError::Kind::Disk);
  EXPECT_EQ(outcome.error().cause, UpdateError::Cause::data_folder_gone) << outcome.error();
  EXPECT_FALSE(g.exists("data.pack"));
}

TEST(RunUpdate, LauncherOnlyRunTouchesNoGameFile) {
  Game g;
  g.options.launcher_only = true;
  const auto outcome = g.run(first_release());
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_FALSE(g.exists("Vormi.exe"));
  EXPECT_FALSE(g.exists(".quarnel_launcher/state.json"));
  EXPECT_FALSE(g.exists(".quarnel_launcher/hashcache.txt"));
  EXPECT_EQ(g.messages.back(), status(RunStatus::UpToDate));
}

TEST(RunUpdate, FailedMovePutsTheOldFilesBack) {
  Game g;
  g.config.client = ClientKind::unity;
  g.config.layout = FileLayout::tree;
  TestRelease first;
  first.layout = FileLayout::tree;
  first.files = {{"Vormi.exe", "game v1"}, {"a.bin", "a v1"}};
  ASSERT_TRUE(g.run(first));
  // The player's own file named like a folder the next release needs: that move must fail
  // after a.bin has already moved.
  g.folder.write("Data", "the player's file");
  TestRelease next = first;
  next.version = 2;
  next.files = {{"Vormi.exe", "game v2"}, {"a.bin", "a v2"}, {"Data/x.bin", "x"}};
  const auto outcome = g.run(next);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().kind, UpdateError::Kind::InstallFailed) << outcome.error();
  EXPECT_EQ(g.read("a.bin"), "a v1");
  EXPECT_EQ(g.read("Vormi.exe"), "game v1");
  EXPECT_EQ(g.read("Data"), "the player's file");
  EXPECT_EQ(g.read(".quarnel_launcher/state.json"), R"({"package":1,"version":1})");
}

TEST(RunUpdate, NetworkFailureIsReported) {
  Game g;
  g.transport.fail_with(kManifest, {"curl 7: Failed to connect", std::nullopt});
  const auto outcome = run_update(g.config, g.program, g.options, g.transport, {});
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), UpdateError::network("curl 7: Failed to connect"));
}

TEST(RunUpdate, SmallFilesComeInOneBatchAndACorruptOneIsFetchedAlone) {
  Game g;
  TestRelease release = first_release();
  release.files.push_back({"north.pack", "north v1"});
  release.files.push_back({"south.pack", "south v1"});
  release.publish(g.transport, kManifest);
  const std::string south_sha = sha256_hex("south v1");
  g.transport.set_tamper([&](const FakeTransport::Call& call, std::string bytes) {
    if (call.operation == "stream_batch" && call.url.ends_with(south_sha)) bytes[0] ^= 1;
    return bytes;
  });
  const auto outcome = g.run(release);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(g.transport.count("stream_batch"), 4u);  // every game file in one batch
  ASSERT_EQ(g.transport.count("stream_file"), 1u);   // the damaged one again, alone
  EXPECT_TRUE(g.transport.calls().back().url.ends_with(south_sha));
  for (const ReleaseFile& file : release.files) {
    if (file.path == "QuarnelLauncher.exe") continue;
    EXPECT_EQ(g.read(file.path), file.content) << file.path;
  }
  EXPECT_EQ(g.messages.back(), status(RunStatus::UpdateInstalled));
  EXPECT_NE(
      std::find(g.messages.begin(), g.messages.end(), UpdateProgress(progress::FilesDone{4, 4})),
      g.messages.end());
}

TEST(FreeSpace, CountsWhatTheStageAlreadyHolds) {
  TempFolder folder;
  constexpr std::uint64_t kMiB = 1 << 20;
  const FileEntry big{"big.pak", std::string(64, 'b'), std::nullopt, {}, 1024 * kMiB};
  EXPECT_EQ(bytes_needed(folder.path(), {big}, big.size), 1280 * kMiB);
  const auto part = folder.write(big.sha256 + ".part", "");
  std::filesystem::resize_file(part, 600 * kMiB);  // sparse: costs no disk
  EXPECT_EQ(bytes_needed(folder.path(), {big}, big.size), 680 * kMiB);
  EXPECT_EQ(bytes_needed(folder.path(), {}, 0), 0u);

  const auto refused = check_free_space(1280 * kMiB, 1200 * kMiB);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), UpdateError::no_space(1280 * kMiB, 1200 * kMiB));
  EXPECT_TRUE(check_free_space(680 * kMiB, 1200 * kMiB));
  EXPECT_TRUE(check_free_space(680 * kMiB, std::nullopt));
}

}  // namespace
}  // namespace quarnel
