// The no-op check of an installed tree of 4096 files: the time of the plan step (every file's
// stamp compared with the hash cache) against a plain stat of the same files.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

#include "config/data_folder.h"
#include "config/launcher_config.h"
#include "install/file_stamp.h"
#include "install/hash_cache.h"
#include "install/update_plan.h"
#include "sha256/sha256_file.h"

namespace {

using namespace quarnel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// Builds the tree, its matching list and hash cache first, outside the timed part, then runs the
// timed rounds and prints the best of each.
int main() {
  constexpr int kFiles = 4096;
  std::random_device seed;
  // The random number in the name keeps two runs, also parallel ones, from writing into the same
  // folder.
  const auto root =
      std::filesystem::temp_directory_path() / ("quarnel-bench-noop-" + std::to_string(seed()));
  ClientTarget client;
  client.folder = root;
  client.client = ClientKind::unity;
  client.layout = FileLayout::tree;
  NativePayload native;
  native.game = kDefaultGame;
  HashCache cache;
  for (int i = 0; i < kFiles; ++i) {
    // Files are spread over 64 folders of 64 files each: i = 130 gives Data/2/file130.bin.
    const std::string path =
        "Data/" + std::to_string(i % 64) + "/file" + std::to_string(i) + ".bin";
    const std::string content = "content of " + path;
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << content;
    const std::string sha = sha256_hex(content);
    native.files.push_back({path, sha, std::nullopt, {}, content.size()});
    // The temporary stream above is closed at the end of its statement, so the stamp is taken of
    // the complete file and still matches in the timed rounds.
    cache.insert_or_assign(path, make_cache_entry(*file_stamp(root / path), sha));
  }
  const DataFolder data(root);
  std::filesystem::create_directories(data.path());
  if (!write_hash_cache(data, cache)) {
    std::fprintf(stderr, "the hash cache could not be written\n");
    return 1;
  }

  constexpr int kRounds = 20;
  // Larger than any real time, so the first round always replaces it.
  double plan_best = 1e300;
  double read_best = 1e300;
  double stat_best = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    HashCache loaded = read_hash_cache(data);
    read_best = std::min(read_best, seconds_since(start));
    if (loaded.size() != kFiles) {
      std::fprintf(stderr, "the hash cache was not read back\n");
      return 1;
    }
    const auto plan = plan_update(client, root / "QuarnelLauncher.exe", native, false, loaded);
    // `start` is not reset after the cache was read, so this time includes the reading.
    plan_best = std::min(plan_best, seconds_since(start));
    // A plan with files to fetch would mean the round timed something other than a no-op, so the
    // benchmark stops.
    if (!plan || !plan->game_files.empty()) {
      std::fprintf(stderr, "the installed tree is not up to date\n");
      return 1;
    }
    start = Clock::now();
    // The sizes are summed and tested below so that the stat calls have a result that is used; no
    // file is empty, so the sum is not zero.
    std::uint64_t bytes = 0;
    for (const FileEntry& entry : native.files) {
      std::error_code error;
      bytes += std::filesystem::file_size(root / entry.path, error);
    }
    stat_best = std::min(stat_best, seconds_since(start));
    if (bytes == 0) return 1;
  }
  std::printf(
      "no-op check of %d files: plan step %.2f ms (of which reading hashcache.txt "
      "%.2f ms), plain stat %.2f ms, ratio %.1f\n",
      kFiles, plan_best * 1e3, read_best * 1e3, stat_best * 1e3, plan_best / stat_best);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
