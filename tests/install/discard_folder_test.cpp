#include "install/discard_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "temp_folder.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// The removal runs on a thread of its own: waits a while for it.
bool emptied(const fs::path& folder) {
  for (int i = 0; i < 500; ++i) {
    std::error_code error;
    if (!fs::exists(folder, error) || fs::is_empty(folder, error)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(DiscardFolder, TheNameIsFreeAtOnceAndTheFolderGoesOffThePath) {
  TempFolder game;
  const DataFolder data(game.path());
  game.write(".quarnel_launcher/backup/Data/old.pack", "old");
  discard_folder(data, data.backup());
  // A swap that starts right after finds no backup of the last one under the name it uses.
  EXPECT_FALSE(fs::exists(data.backup()));
  EXPECT_TRUE(emptied(data.discarded()));
}

// A process that ended while a removal ran leaves the rest, which the next run clears.
TEST(DiscardFolder, WhatAnEndedProcessLeftIsClearedByTheNextRun) {
  TempFolder game;
  const DataFolder data(game.path());
  game.write(".quarnel_launcher/discarded/0123456789abcdef/big.pack", "half deleted");
  clear_discarded(data);
  EXPECT_TRUE(emptied(data.discarded()));
  // A backup a killed run left goes the same way, and its name is free at once.
  game.write(".quarnel_launcher/backup/Data/old.pack", "old");
  game.write(".quarnel_launcher/discarded/fedcba9876543210/other.pack", "half deleted");
  discard_leftovers(data);
  EXPECT_FALSE(fs::exists(data.backup()));
  EXPECT_TRUE(emptied(data.discarded()));
  // Nothing to discard is no failure.
  discard_folder(data, data.path() / "missing");
  EXPECT_FALSE(fs::exists(data.path() / "missing"));
}

}  // namespace
}  // namespace quarnel
