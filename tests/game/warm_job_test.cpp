/*
 * Checks which files the warm-up reads, in what order, and that it returns the bytes read.
 */
#include "game/warm_job.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

TEST(WarmJob, ReadsTheProgramThenPackFilesInNameOrder) {
  TempFolder folder;
  folder.write("Vormi.exe", "program");
  // The extension matches in either case. ".pack" alone is a name without an extension, and
  // "c.pack.bak" ends in .bak.
  for (const char* name : {"b.pack", "a.PACK", ".pack", "c.pack.bak", "x.bin"}) {
    folder.write(name, "12345");
  }
  folder.write("sub.pack/deep.pack", "in a subfolder");
  ClientTarget client;
  client.folder = folder.path();
  client.game = "Vormi.exe";
  EXPECT_EQ(warm_file_list(client),
            (std::vector<std::filesystem::path>{
                folder.path() / "Vormi.exe", folder.path() / "a.PACK", folder.path() / "b.pack"}));
  const std::atomic<bool> go{false};
  // 7 bytes of program and two packs of 5 make 17.
  EXPECT_EQ(run_warm_job(client, go), 17u);
  const std::atomic<bool> cancelled{true};
  EXPECT_EQ(run_warm_job(client, cancelled), 0u);
}

}  // namespace
}  // namespace quarnel
