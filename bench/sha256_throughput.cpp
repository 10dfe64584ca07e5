// Hashes a file with the launcher's streaming SHA-256 and prints the digest and the throughput
// of the best of N runs (the file is expected to be in the page cache after the first).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "sha256/sha256_file.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_sha256 FILE [RUNS]\n");
    return 2;
  }
  const std::filesystem::path path = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) {
    std::fprintf(stderr, "%s\n", error.message().c_str());
    return 1;
  }
  double best = 1e300;
  std::string digest;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = quarnel::sha256_file(path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!result) {
      std::fprintf(stderr, "%s\n", result.error().message().c_str());
      return 1;
    }
    digest = *result;
    best = std::min(best, took.count());
  }
  std::printf("sha256_file %s  %.3f s  %.1f MB/s\n", digest.c_str(), best,
              static_cast<double>(size) / best / 1e6);
  return 0;
}
