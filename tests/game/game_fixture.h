#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "temp_folder.h"

namespace quarnel::testing {

// The demo game program as built beside the tests.
inline std::filesystem::path demo_game_binary() {
  return std::filesystem::path(QUARNEL_BINARY_DIR) / "tools" / "quarnel-demo-game";
}

inline std::string demo_game_bytes() {
  std::ifstream file(demo_game_binary(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Copies the demo game into a folder under `name`, runnable.
inline void install_demo_game(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(demo_game_binary(), folder / name,
                             std::filesystem::copy_options::overwrite_existing);
}

// Waits up to 30 seconds for the report the demo game writes in its folder; empty when none.
inline std::string wait_for_report(const std::filesystem::path& folder) {
  const auto report = folder / "demo-game-report.txt";
  for (int i = 0; i < 3000; ++i) {
    std::error_code error;
    if (std::filesystem::exists(report, error)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it finish writing
      std::ifstream file(report, std::ios::binary);
      return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

}  // namespace quarnel::testing
