#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace quarnel {

// Looks at a stage folder every millisecond, on a thread of its own, for as long as it lives,
// and keeps the most that any listed file's download there (named by its SHA-256, with or
// without ".part"), and all of them together, ever held.
class StageWatch {
 public:
  // `listed` gives each file's size by its SHA-256.
  StageWatch(std::filesystem::path stage, std::map<std::string, std::uint64_t> listed)
      : stage_(std::move(stage)), listed_(std::move(listed)) {
    thread_ = std::thread([this] {
      while (!done_) {
        look();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~StageWatch() {
    done_ = true;
    thread_.join();
  }
  StageWatch(const StageWatch&) = delete;
  StageWatch& operator=(const StageWatch&) = delete;

  // The most bytes a file ever held past its listed size.
  std::uint64_t most_over() const { return most_over_; }
  // The most bytes the listed files held at one look.
  std::uint64_t most_held() const { return most_held_; }
  std::uint64_t looks() const { return looks_; }

 private:
  void look() {
    std::uint64_t held = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(stage_, error), end; !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      const std::string sha = name.substr(0, name.find('.'));
      const auto listed = listed_.find(sha);
      if (listed == listed_.end() || (name != sha && name != sha + ".part")) continue;
      std::error_code gone;
      const std::uint64_t size = std::filesystem::file_size(it->path(), gone);
      if (gone) continue;
      held += size;
      if (size > listed->second) {
        most_over_ = std::max<std::uint64_t>(most_over_, size - listed->second);
      }
    }
    most_held_ = std::max<std::uint64_t>(most_held_, held);
    ++looks_;
  }

  std::filesystem::path stage_;
  std::map<std::string, std::uint64_t> listed_;
  std::atomic<bool> done_{false};
  std::atomic<std::uint64_t> most_over_{0};
  std::atomic<std::uint64_t> most_held_{0};
  std::atomic<std::uint64_t> looks_{0};
  std::thread thread_;
};

}  // namespace quarnel
