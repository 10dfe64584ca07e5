// Two transfers of one piece, a stalled stream and its duplicate: the first verified copy is
// the one in the file, and nothing of the other lands after it.
#include <gtest/gtest.h>

#include "chunked/piece_fill.h"
#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

struct OnePieceFile {
  OnePieceFile() : sha(sha256_hex(good)) {
    auto opened = platform::PositionalFile::open(folder.path() / "file.part");
    if (!opened) ADD_FAILURE() << opened.error().message();
    file.emplace(std::move(*opened));
    whole.emplace(std::vector<std::uint64_t>{good.size()}, 1 << 20, *file);
  }
  PieceFill fill(PieceFill::Write write) {
    return PieceFill(*file, piece, *whole, progress, write, &claim);
  }
  std::string on_disk() {
    std::string bytes(good.size(), '\0');
    const auto read = file->read_at(0, bytes.data(), bytes.size());
    return read ? bytes.substr(0, *read) : "unreadable";
  }

  const std::string good = "the piece as the list has it";
  const std::string sha;
  TempFolder folder;
  std::optional<platform::PositionalFile> file;
  std::optional<InOrderHasher> whole;
  std::atomic<std::uint64_t> progress{0};
  PieceClaim claim;
  const Piece piece{0, 0, good.size(), sha};
};

TEST(PieceClaim, TheFirstVerifiedCopyIsKeptAndTheOtherLandsNowhere) {
  // The stream has written half its copy, damaged, when the duplicate's verified copy wins:
  // the rest of the stream's bytes are dropped and it does not count as verified.
  OnePieceFile race;
  PieceFill stream = race.fill(PieceFill::Write::yes);
  stream.take("THE PIECE AS ");
  PieceFill duplicate = race.fill(PieceFill::Write::when_claimed);
  duplicate.take(race.good);
  EXPECT_EQ(race.on_disk().substr(0, 13), "THE PIECE AS ");
  ASSERT_TRUE(duplicate.verified());
  EXPECT_TRUE(duplicate.claim());
  EXPECT_FALSE(duplicate.write_error());
  stream.take("THE LIST HAS IT");
  EXPECT_FALSE(stream.verified());
  EXPECT_EQ(race.on_disk(), race.good);
  EXPECT_EQ(race.claim.owner(), PieceClaim::Owner::duplicate);
}

TEST(PieceClaim, AStreamThatWinsEndsTheDuplicateAndKeepsItsCopy) {
  OnePieceFile race;
  const auto stop = race.claim.start_duplicate();
  ASSERT_TRUE(stop);
  EXPECT_FALSE(race.claim.start_duplicate()) << "never a second duplicate of a piece";
  PieceFill duplicate = race.fill(PieceFill::Write::when_claimed);
  duplicate.take("a copy that never reaches the file");
  PieceFill stream = race.fill(PieceFill::Write::yes);
  stream.take(race.good);
  ASSERT_TRUE(stream.verified());
  EXPECT_TRUE(stream.claim());
  EXPECT_TRUE(stop->stop_requested());
  EXPECT_FALSE(duplicate.claim());
  EXPECT_EQ(race.on_disk(), race.good);
}

}  // namespace
}  // namespace quarnel
