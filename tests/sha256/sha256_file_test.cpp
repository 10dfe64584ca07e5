#include "sha256/sha256_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

TEST(Sha256File, KnownDigestsAcrossBlockBoundaries) {
  TempFolder folder;
  EXPECT_EQ(sha256_file(folder.write("empty", "")).value(),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_file(folder.write("abc", "abc")).value(),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // One byte past a whole block, so the last short read is hashed too.
  const std::string big((1 << 20) + 1, 'a');
  EXPECT_EQ(sha256_file(folder.write("big", big)).value(), sha256_hex(big));
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256File, PiecesAreHashedInTheSameReadAsTheWhole) {
  TempFolder folder;
  // Piece sizes below, at and off the 1 MiB read block, and a file that ends on a piece border.
  const std::string bytes = std::string(3 << 20, 'x') + std::string(1000, 'y');
  const struct {
    std::string content;
    std::uint64_t piece_size;
  } cases[] = {{bytes, 1 << 20},
               {bytes, 700'001},
               {bytes, 5 << 20},
               {bytes.substr(0, 2 << 20), 1 << 20},
               {"", 1 << 20}};
  for (const auto& c : cases) {
    const auto digests = sha256_file_pieces(folder.write("file", c.content), c.piece_size);
    ASSERT_TRUE(digests) << c.piece_size;
    EXPECT_EQ(digests->whole, sha256_hex(c.content));
    std::vector<std::string> expected;
    for (std::uint64_t start = 0; start < c.content.size(); start += c.piece_size) {
      expected.push_back(sha256_hex(std::string_view(c.content).substr(start, c.piece_size)));
    }
    EXPECT_EQ(digests->pieces, expected) << c.content.size() << " in " << c.piece_size;
  }
}

TEST(Sha256File, MissingFileIsAnError) {
  TempFolder folder;
  const auto digest = sha256_file(folder.path() / "missing");
  ASSERT_FALSE(digest);
  EXPECT_EQ(digest.error(), std::errc::no_such_file_or_directory);
}

// Opening a FIFO for reading waits for a writer; the hash refuses it (and a link to it, and a
// folder) at once instead.
TEST(Sha256File, OnlyARegularFileIsHashed) {
  TempFolder folder;
  const auto fifo = folder.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(fifo, folder.path() / "link");
  std::filesystem::create_directories(folder.path() / "folder");
  const struct {
    const char* name;
    std::errc error;
  } cases[] = {{"fifo", std::errc::not_supported},
               {"link", std::errc::not_supported},
               {"folder", std::errc::is_a_directory}};
  for (const auto& c : cases) {
    const auto digest = sha256_file(folder.path() / c.name);
    ASSERT_FALSE(digest) << c.name;
    EXPECT_EQ(digest.error(), c.error) << c.name;
    EXPECT_FALSE(sha256_file_pieces(folder.path() / c.name, 1)) << c.name;
  }
  const auto linked = folder.write("file", "abc");
  std::filesystem::create_symlink(linked, folder.path() / "file link");
  EXPECT_EQ(sha256_file(folder.path() / "file link").value(), sha256_hex("abc"));
}

}  // namespace
}  // namespace quarnel
