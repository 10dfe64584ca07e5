// The whole-file hash of pieces done in any order, from their slots or read back from the file,
// by the hasher's own thread.
#include "chunked/in_order_hasher.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

struct PiecedFile {
  explicit PiecedFile(std::uint64_t budget) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    auto opened = platform::PositionalFile::open(folder.path() / "file.part");
    if (!opened) ADD_FAILURE() << opened.error().message();
    file.emplace(std::move(*opened));
    if (file->write_at(0, bytes.data(), bytes.size())) ADD_FAILURE() << "write";
    whole.emplace(std::vector<std::uint64_t>(kPieces, kPiece), budget, *file);
  }
  // Marks a piece done, its bytes in a slot when one is free.
  void done(std::size_t index) {
    const std::optional<std::size_t> slot = whole->take_slot();
    if (slot) std::copy_n(bytes.data() + index * kPiece, kPiece, whole->slot(*slot));
    whole->piece_done(index, slot);
  }

  static constexpr std::size_t kPieces = 9;
  static constexpr std::size_t kPiece = 4096;
  std::string bytes = std::string(kPieces * kPiece, '\0');
  TempFolder folder;
  std::optional<platform::PositionalFile> file;
  std::optional<InOrderHasher> whole;
};

TEST(InOrderHasher, PiecesDoneInAnyOrderFromAnyThreadGiveTheFilesDigest) {
  struct Case {
    const char* name;
    std::uint64_t budget;  // 0: every piece is read back from the file
    bool reversed;
    bool from_threads;
  };
  for (const Case& c : {Case{"in order, from slots", 1 << 20, false, false},
                        Case{"reversed, read back", 0, true, false},
                        Case{"reversed, two slots", 2 * PiecedFile::kPiece, true, false},
                        Case{"from three threads", PiecedFile::kPiece, false, true}}) {
    SCOPED_TRACE(c.name);
    PiecedFile f(c.budget);
    std::vector<std::size_t> order(PiecedFile::kPieces);
    std::iota(order.begin(), order.end(), 0);
    if (c.reversed) std::reverse(order.begin(), order.end());
    if (c.from_threads) {
      std::vector<std::jthread> threads;
      for (std::size_t t = 0; t < 3; ++t) {
        threads.emplace_back([&f, t] {
          for (std::size_t i = t; i < PiecedFile::kPieces; i += 3) f.done(i);
        });
      }
    } else {
      for (std::size_t index : order) f.done(index);
    }
    const auto digest = f.whole->finish();
    ASSERT_TRUE(digest) << digest.error().message();
    EXPECT_EQ(*digest, sha256_hex(f.bytes));
  }
}

// A piece never done leaves the digest unfinished; the hasher still ends when it goes.
TEST(InOrderHasher, AMissingPieceFailsTheDigestAndNothingWaitsForIt) {
  PiecedFile f(1 << 20);
  for (std::size_t i = 0; i < PiecedFile::kPieces; ++i) {
    if (i != 4) f.done(i);
  }
  EXPECT_FALSE(f.whole->finish());
  PiecedFile abandoned(0);
  abandoned.done(0);
}

}  // namespace
}  // namespace quarnel
